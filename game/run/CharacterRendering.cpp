/*
 * Turns what happens to the runner into clips on its model. Start leads through Initialize to
 * Subscribe, which hooks the handlers to the character and, when they exist, the guard and the
 * helmet; OnDestroy unhooks them. Most handlers cross-fade a random clip from a list and, if it
 * really started, queue the run clip behind it. A roll also starts a WatchRoll sequence, which
 * shares _rollSequence and _rollClip with HandleRoll and gives the character its EndRoll.
 */
#include "game/run/CharacterRendering.h"

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/myTween.h"
#include "game/pickups/Helmet.h"
#include "game/run/CharacterCamera.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/track/Track.h"

using engine::Vector3;

namespace {

// Fade for clips that answer an event and must cut in fast; the guard's catch clip uses its own
// longer fade of 0.2.
constexpr float kClipFade = 0.1f;
constexpr float kRunQueueFade = 0.2f;

// Subscribes `fn` to `event` on `source` and returns the matching removal.
template <typename Source, typename... Args, typename F>
std::function<void()> Listen(Source* source, engine::Event<Args...>& event, F&& fn) {
    // The handle is the one way back to this subscription, so it travels inside the returned
    // function.
    const engine::EventHandle h = event.Add(std::forward<F>(fn));
    // The raw event pointer points into the source object, so it may be used only while this Ref
    // says that the source still exists.
    engine::Ref<Source> ref = source;
    engine::Event<Args...>* ev = &event;
    return [ref, ev, h] {
        if (ref) ev->Remove(h);
    };
}

}  // namespace

CharacterRendering* CharacterRendering::Instance() { return engine::SceneInstance<CharacterRendering>(); }

CharacterRendering::CharacterRendering() = default;

CharacterRendering::~CharacterRendering() = default;

void CharacterRendering::Load(const nlohmann::json& d) {
    using engine::JsonRead;
    JsonRead(d, "runClip", runClip);
    JsonRead(d, "introRunClip", introRunClip);
    JsonRead(d, "jumpClips", jumpClips);
    JsonRead(d, "rollClips", rollClips);
    JsonRead(d, "dodgeLeftClips", dodgeLeftClips);
    JsonRead(d, "dodgeRightClips", dodgeRightClips);
    JsonRead(d, "stumbleClips", stumbleClips);
    JsonRead(d, "stumbleLeftClips", stumbleLeftClips);
    JsonRead(d, "stumbleRightClips", stumbleRightClips);
    JsonRead(d, "stumbleBushClips", stumbleBushClips);
    JsonRead(d, "hitByTrainClips", hitByTrainClips);
    JsonRead(d, "fallIntoWaterClips", fallIntoWaterClips);
    JsonRead(d, "deathClips", deathClips);
    JsonRead(d, "rollFallbackLength", rollFallbackLength);
    JsonRead(d, "hitSlideDuration", hitSlideDuration);
    JsonRead(d, "hitSlideDrop", hitSlideDrop);
    // This name and the next are used once, in Initialize, so they must be loaded before Start.
    // The clip lists are read at each use instead, so a changed list counts from the next event.
    JsonRead(d, "animation", _animationName);
    JsonRead(d, "teleportFX", _teleportFXName);
}

void CharacterRendering::Start() { Initialize(); }

void CharacterRendering::Initialize() {
    // A second pass would subscribe every handler again, and each event would then start its clip
    // twice.
    if (_initialized) return;
    _initialized = true;
    engine::GameObject& self = gameObject();
    if (!_animationName.empty())
        if (engine::GameObject* g = self.FindChild(_animationName))
            characterAnimation = g->GetComponent<engine::Animation>();
    // Fallback when no name was given, no child bears it, or that child has no animation player.
    if (!characterAnimation) characterAnimation = self.GetComponentInChildren<engine::Animation>(true);
    if (!_teleportFXName.empty())
        if (engine::GameObject* g = self.FindChild(_teleportFXName))
            teleportFX = g->GetComponent<engine::ParticleSystem>();
    // The character above this object wins; the scene's own instance serves a model placed
    // elsewhere.
    character = self.GetComponentInParent<Character>();
    if (!character) character = Character::Instance();
    Subscribe();
}

void CharacterRendering::Subscribe() {
    Character* c = character.get();
    // This return also skips the guard and the helmet, so without a character nothing at all is
    // subscribed.
    if (!c) {
        engine::Log::Warning("CharacterRendering found no character: it plays no clips");
        return;
    }
    using Dir = Character::OnChangeTrackDirection;
    _unsubscribe.push_back(Listen(c, c->OnJump, [this] { HandleJump(); }));
    _unsubscribe.push_back(Listen(c, c->OnRoll, [this] { HandleRoll(); }));
    _unsubscribe.push_back(Listen(c, c->OnLanding, [this](engine::Transform&) { HandleLanding(); }));
    _unsubscribe.push_back(Listen(c, c->OnChangeTrack, [this](Dir d) { HandleChangeTrack(d); }));
    _unsubscribe.push_back(
        Listen(c, c->OnStumble,
               [this](Character::StumbleType t, Character::StumbleHorizontalHit h,
                      Character::StumbleVerticalHit v, const std::string& n) { HandleStumble(t, h, v, n); }));
    _unsubscribe.push_back(
        Listen(c, c->OnCriticalHit, [this](Character::CriticalHitType t) { HandleCriticalHit(t); }));
    _unsubscribe.push_back(Listen(c, c->OnHitByTrain, [this] { HandleHitByTrain(); }));
    _unsubscribe.push_back(Listen(c, c->OnFallIntoWater, [this] { HandleFallIntoWater(); }));
    _unsubscribe.push_back(Listen(c, c->OnJumpIfHitByTrain, [this] { HandleJumpIfHitByTrain(); }));
    _unsubscribe.push_back(Listen(c, c->OnResetTeleportFX, [this] { HandleResetTeleportFX(); }));
    // The guard and the helmet are optional and looked up this one time: if one does not exist
    // yet, its events are not heard later either.
    if (FollowingGuard* g = FollowingGuard::Instance())
        _unsubscribe.push_back(Listen(
            g, g->OnCatchPlayer,
            [this](const std::string& clip, float t, float wait) { HandleCatchPlayer(clip, t, wait); }));
    if (Helmet* h = Helmet::Instance()) {
        _unsubscribe.push_back(Listen(h, h->OnJump, [this] { HandleJump(); }));
        // The helmet's run event replaces the current clip at once, where QueueRun would wait for
        // it to finish.
        _unsubscribe.push_back(Listen(h, h->OnRun, [this] {
            if (engine::Animation* anim = characterAnimation.get()) anim->CrossFade(runClip, kClipFade);
        }));
    }
}

void CharacterRendering::Unsubscribe() {
    // The handlers capture this, so they must be gone before the component is. Clearing the list
    // makes a second call harmless.
    for (auto& remove : _unsubscribe) remove();
    _unsubscribe.clear();
}

void CharacterRendering::OnDestroy() { Unsubscribe(); }

// ---- clips

std::string CharacterRendering::RandomClip(const std::vector<std::string>& clips, const char* listName) {
    if (clips.empty()) {
        engine::Log::Warning(std::string("The character's clip list \"") + listName +
                             "\" is empty: no clip played");
        return {};
    }
    // Needs a filled list and a Range that leaves out its upper bound: three clips ask for
    // Range(0, 3) and must get 0, 1 or 2.
    return clips[std::size_t(world().random.Range(0, int(clips.size())))];
}

// True only when a clip has really started. Callers rely on this to decide whether the run clip
// should be queued behind it.
bool CharacterRendering::CrossFadeRandom(const std::vector<std::string>& clips, const char* listName,
                                         float fade) {
    engine::Animation* anim = characterAnimation.get();
    if (!anim) return false;
    const std::string clip = RandomClip(clips, listName);
    return !clip.empty() && anim->CrossFade(clip, fade);
}

// Lets the current clip play out before the run returns, so it belongs after a successful
// cross-fade.
void CharacterRendering::QueueRun(float fade) {
    if (engine::Animation* anim = characterAnimation.get()) anim->CrossFadeQueued(runClip, fade);
}

void CharacterRendering::HandleJump() {
    if (CrossFadeRandom(jumpClips, "jumpClips", kClipFade)) QueueRun(kRunQueueFade);
}

void CharacterRendering::HandleLanding() {
    // A roll carries on after the landing of a roll in the air.
    if (character && character->IsRolling()) return;
    // Cuts to the run at once: the jump clip may still be playing when the feet touch the ground.
    if (engine::Animation* anim = characterAnimation.get()) anim->CrossFade(runClip, kClipFade);
}

void CharacterRendering::HandleChangeTrack(Character::OnChangeTrackDirection direction) {
    // A dodge clip during a roll would push the roll clip out, and WatchRoll would take that as
    // the end of the roll.
    if (!character || character->IsRolling() || character->IsJumping()) return;
    const bool left = direction == Character::OnChangeTrackDirection::Left;
    // The name is picked by the same test as the list, so the warning about an empty list names
    // the right one.
    if (CrossFadeRandom(left ? dodgeLeftClips : dodgeRightClips, left ? "dodgeLeftClips" : "dodgeRightClips",
                        kClipFade))
        QueueRun(kRunQueueFade);
}

void CharacterRendering::HandleRoll() {
    // A watcher left over from an earlier roll would call EndRoll in the middle of the new one.
    if (_rollSequence) StopSequence(_rollSequence);
    _rollSequence = 0;
    _rollClip.clear();
    float length = rollFallbackLength;
    engine::Animation* anim = characterAnimation.get();
    if (anim) {
        const std::string clip = RandomClip(rollClips, "rollClips");
        // _rollClip is set only for a clip that started. Otherwise it stays empty, and WatchRoll
        // goes by the fallback time alone.
        if (!clip.empty() && anim->CrossFade(clip, kClipFade)) {
            _rollClip = clip;
            if (const engine::Animation::State* s = anim->GetState(clip)) length = s->length;
            QueueRun(kRunQueueFade);
        }
    }
    _rollSequence = StartSequence(WatchRoll(_rollClip, length));
    // No sequence (inactive object): stand up at once rather than stay squeezed.
    if (!_rollSequence && character) character->EndRoll();
}

// Ends the roll at its time limit or when its clip stops playing, whichever comes first. With a
// length of 0.6 begun at time 10, the limit is the first frame at 10.6 or later; a clip replaced
// at 10.3 ends it there.
engine::Sequence CharacterRendering::WatchRoll(std::string clip, float length) {
    const float end = engine::Time::time() + length;
    while (true) {
        co_await engine::NextFrame();
        if (engine::Time::time() >= end) break;
        if (!clip.empty()) {
            // Fetched again after each wait, since the player may have been destroyed between
            // frames.
            engine::Animation* anim = characterAnimation.get();
            if (!anim || !anim->IsPlaying(clip)) break;
        }
    }
    // Cleared before EndRoll, so code reached from there already sees that no roll is being
    // watched.
    _rollSequence = 0;
    _rollClip.clear();
    if (Character* c = character.get()) c->EndRoll();
}

void CharacterRendering::HandleStumble(Character::StumbleType type,
                                       Character::StumbleHorizontalHit horizontal,
                                       Character::StumbleVerticalHit vertical,
                                       const std::string& colliderName) {
    using H = Character::StumbleHorizontalHit;
    bool played = false;
    // A bush outranks the side of the hit, but an empty bush list falls through quietly to the
    // side clips. Corner hits count as side hits.
    if (colliderName == "bush" && !stumbleBushClips.empty())
        played = CrossFadeRandom(stumbleBushClips, "stumbleBushClips", kClipFade);
    else if (horizontal == H::Left || horizontal == H::LeftCorner)
        played = CrossFadeRandom(stumbleLeftClips, "stumbleLeftClips", kClipFade);
    else if (horizontal == H::Right || horizontal == H::RightCorner)
        played = CrossFadeRandom(stumbleRightClips, "stumbleRightClips", kClipFade);
    else
        played = CrossFadeRandom(stumbleClips, "stumbleClips", kClipFade);
    if (played) QueueRun(kRunQueueFade);
}

void CharacterRendering::HandleCriticalHit(Character::CriticalHitType type) {
    using T = Character::CriticalHitType;
    // Water and moving trains have their own clips; a helmet, the flight states and the tutorial
    // survive the hit.
    if (type == T::FallIntoWater || type == T::MovingTrain) return;
    if (!character || character->immuneToCriticalHit) return;
    if (Helmet* h = Helmet::Instance(); h && h->isActive) return;
    if (Game* g = Game::Instance(); g && (g->IsInFlypackMode() || g->IsInSpringJumpMode())) return;
    if (Track* t = Track::Instance(); t && t->IsRunningOnTutorialTrack) return;
    // No run is queued here, nor after the train and water clips: the run does not go on from
    // them.
    CrossFadeRandom(deathClips, "deathClips", kClipFade);
}

void CharacterRendering::HandleHitByTrain() {
    CrossFadeRandom(hitByTrainClips, "hitByTrainClips", kClipFade);
    if (!character) return;
    const Vector3 p = character->transform().position();
    Vector3 target = p;
    if (CharacterCamera* cam = CharacterCamera::Instance()) {
        const Vector3 c = cam->transform().position();
        // Sideways and in height the target follows the camera, while z stays the runner's own.
        // With the camera at y 40 and a drop of 33, the runner ends at y 7.
        target = Vector3(c.x, c.y - hitSlideDrop, p.z);
    }
    // The target is fixed now, so later camera moves are not followed. Without a camera it equals
    // the start, and the slide holds the runner in place.
    StartSequence(SlideTowards(target, hitSlideDuration));
}

engine::Sequence CharacterRendering::SlideTowards(Vector3 target, float duration) {
    engine::Ref<Character> runner = character;
    const Vector3 start = runner ? runner->transform().position() : Vector3(0);
    // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
    engine::Sequence tween = myTween::To(duration, [runner, start, target](float t) {
        // The Ref is asked at each step, so a character destroyed during the slide is left alone.
        if (Character* c = runner.get()) c->transform().SetPosition(engine::Lerp(start, target, t));
    });
    co_await tween;
}

void CharacterRendering::HandleFallIntoWater() {
    CrossFadeRandom(fallIntoWaterClips, "fallIntoWaterClips", kClipFade);
}

void CharacterRendering::HandleJumpIfHitByTrain() { HandleJump(); }

void CharacterRendering::HandleResetTeleportFX() {
    if (engine::ParticleSystem* fx = teleportFX.get()) fx->Stop();
}

void CharacterRendering::HandleCatchPlayer(const std::string& avatarClip, float clipTime,
                                           float waitTimeBeforeScreen) {
    engine::Animation* anim = characterAnimation.get();
    if (!anim || avatarClip.empty()) return;
    // The time is set after the cross-fade has begun, so the clip goes on from clipTime instead of
    // its start: 0.5 skips the first half second.
    if (anim->CrossFade(avatarClip, 0.2f))
        if (engine::Animation::State* s = anim->GetState(avatarClip)) s->time = clipTime;
}

ENGINE_REGISTER_COMPONENT(CharacterRendering);
