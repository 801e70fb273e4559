/*
 * Keeps a guard trailing behind the runner at a distance that slides between a near and a far
 * value. Each LateUpdate places the guard from the runner's position, a smoothed ground height and
 * a vertical speed of its own, while sequences change the distance, the loop's volume and the
 * delayed jumps and rolls. CatchUp closes the gap and DropBack opens it, with closeToCharacter as
 * the switch between them. CatchPlayer and the two accident sequences move the models, not the
 * guard's root, onto the runner, so ResetModelRootPosition has to run before the guard trails
 * normally again. Runner events are heard only between OnEnable and OnDisable, while the pause
 * event stays subscribed until OnDestroy.
 */
#include "game/run/FollowingGuard.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/myTween.h"
#include "game/common/pMath.h"
#include "game/data/TasksManager.h"
#include "game/run/CharacterRendering.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"

using engine::Vector3;

namespace {

// Divisor that turns a catch set's offset, given in frames, into seconds.
constexpr float kCatchFramesPerSecond = 25;
constexpr int kCatchClipLayer = 5;
// Share of the runner's launch speed given to the guard. Height grows with the square of launch
// speed, so 0.7 reaches about 0.49 of the height that full speed would under the guard's own
// gravity.
constexpr float kGuardJumpShare = 0.7f;
const char* const kCatchUpRunClip = "Guard_Run";

void ReadList(const nlohmann::json& d, const char* key, std::vector<std::string>& out) {
    engine::JsonRead(d, key, out);
}

}  // namespace

FollowingGuard* FollowingGuard::Instance() { return engine::SceneInstance<FollowingGuard>(); }

FollowingGuard::FollowingGuard() : x(0, xSmoothTime) {}

FollowingGuard::~FollowingGuard() = default;

void FollowingGuard::Load(const nlohmann::json& d) {
    using engine::JsonRead;
    if (const nlohmann::json* found = engine::JsonField(d, "defaultAnimations")) {
        const auto& a = *found;
        ReadList(a, "introGuard", defaultAnimations.introGuard);
        ReadList(a, "runGuard", defaultAnimations.runGuard);
        ReadList(a, "jumpGuard", defaultAnimations.jumpGuard);
        ReadList(a, "dodgeLeftGuard", defaultAnimations.dodgeLeftGuard);
        ReadList(a, "dodgeRigthGuard", defaultAnimations.dodgeRigthGuard);
        ReadList(a, "rollGuard", defaultAnimations.rollGuard);
        ReadList(a, "catchupGuard", defaultAnimations.catchupGuard);
    }
    JsonRead(d, "distanceToCharacterMin", distanceToCharacterMin);
    JsonRead(d, "distanceToCharacterMax", distanceToCharacterMax);
    JsonRead(d, "catchUpDuration", catchUpDuration);
    JsonRead(d, "resetCatchUpDuration", resetCatchUpDuration);
    JsonRead(d, "lastGroundedSmoothTime", lastGroundedSmoothTime);
    JsonRead(d, "xSmoothTime", xSmoothTime);
    JsonRead(d, "gravity", gravity);
    JsonRead(d, "debugCatchAnimationToPlay", debugCatchAnimationToPlay);
    JsonRead(d, "guardProximityLoopVolume", guardProximityLoopVolume);
    // The built-in sets are cleared only when the data holds an array here; otherwise the existing
    // ones stay.
    if (const nlohmann::json* list = engine::JsonField(d, "caughtLeft"); list && list->is_array()) {
        caughtLeft.clear();
        for (const auto& c : *list) {
            CatchAnimationSet set;
            JsonRead(c, "avatar", set.avatar);
            JsonRead(c, "guard", set.guard);
            JsonRead(c, "catchAvatarAnimationPlayOffset", set.catchAvatarAnimationPlayOffset);
            JsonRead(c, "waitTimeBeforeScreen", set.waitTimeBeforeScreen);
            caughtLeft.push_back(set);
        }
    }
    JsonRead(d, "enemies", _enemyNames);
    JsonRead(d, "guardAnimation", _animationName);
    JsonRead(d, "guardProximityLoop", _loopName);
    // Has to follow the read of distanceToCharacterMin, so that the guard starts at the loaded
    // near distance.
    distanceToCharacter = distanceToCharacterMin;
}

// Resolves the authored names to objects before Initialize, which reads enemies, guardAnimation
// and guardProximityLoop to record positions and register clips.
void FollowingGuard::Awake() {
    engine::GameObject& self = gameObject();
    enemies.clear();
    for (const std::string& name : _enemyNames) {
        if (engine::GameObject* g = self.FindChild(name))
            enemies.emplace_back(g);
        else
            engine::Log::Warning("Guard model \"" + name + "\" not found under \"" + self.name + "\"");
    }
    if (!_animationName.empty()) {
        if (engine::GameObject* g = self.FindChild(_animationName))
            guardAnimation = g->GetComponent<engine::Animation>();
    }
    // Reached when no name was given, the named child is absent or it has no Animation; the first
    // one found in the hierarchy is used instead. The loop source below falls back the same way.
    if (!guardAnimation) guardAnimation = self.GetComponentInChildren<engine::Animation>(true);
    if (!_loopName.empty()) {
        if (engine::GameObject* g = self.FindChild(_loopName))
            guardProximityLoop = g->GetComponent<engine::AudioSource>();
    }
    if (!guardProximityLoop) guardProximityLoop = self.GetComponentInChildren<engine::AudioSource>(true);
    Initialize();
}

// Gate for work that needs the runner. Initialize does nothing after its first success, so
// FindGame is called here as well to pick up a Game that appeared later than the runner.
bool FollowingGuard::Ready() {
    Initialize();
    FindGame();
    return _initialized && character;
}

void FollowingGuard::FindGame() {
    if (game) return;
    game = Game::Instance();
    if (Game* g = game.get()) {
        // Subscribes once per Game found, since the early return above covers a live one. The
        // source is stored next to the handle so that OnDestroy removes the handle from the object
        // that issued it.
        _pauseHandle = g->OnPauseChange.Add([this](bool pause) { HandleOnPauseChange(pause); });
        _pauseSource = g;
    }
}

// One-time setup that may be called repeatedly. The flag is set only once a runner exists, so an
// early call leaves everything to be done by a later one.
void FollowingGuard::Initialize() {
    if (_initialized) return;
    character = Character::Instance();
    if (!character) return;  // tried again before the first frame that needs it
    _initialized = true;
    characterController = character->GetComponent<engine::CharacterController>();
    characterRendering = CharacterRendering::Instance();

    enemyRenderers.clear();
    // ShowEnemies switches off the whole object of each renderer listed here. A renderer on the
    // guard's own object is left out, because hiding it would deactivate this component too.
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (&r->gameObject() != &gameObject()) enemyRenderers.emplace_back(r);
    enemiesStartPos.clear();
    // A missing enemy still takes a slot, which keeps this list index for index with enemies for
    // ResetModelRootPosition.
    for (auto& e : enemies) enemiesStartPos.push_back(e ? e->transform().localPosition() : Vector3(0));
    x = SmoothDampFloat(0, xSmoothTime);
    if (engine::AudioSource* loop = guardProximityLoop.get()) loop->volume = guardProximityLoopVolume;
    FindGame();

    // Puts a catch clip on its own layer whether it was just added or already existed, and leaves
    // it disabled until something plays it. The runner's and the guard's halves of each set go
    // through the same steps.
    auto registerCatchClip = [](engine::Animation* anim, const std::string& clip) {
        if (!anim || clip.empty()) return;
        engine::Animation::State* s = anim->GetState(clip);
        if (!s) s = &anim->AddClip(clip, 1.f, engine::Animation::Wrap::ClampForever, kCatchClipLayer);
        s->layer = kCatchClipLayer;
        s->enabled = false;
    };
    engine::Animation* runnerAnimation = nullptr;
    if (CharacterRendering* r = characterRendering.get()) runnerAnimation = r->characterAnimation.get();
    for (const CatchAnimationSet& set : caughtLeft) {
        registerCatchClip(runnerAnimation, set.avatar);
        registerCatchClip(guardAnimation.get(), set.guard);
    }
    if (engine::Animation* anim = guardAnimation.get()) {
        for (const auto* list :
             {&defaultAnimations.introGuard, &defaultAnimations.runGuard, &defaultAnimations.jumpGuard,
              &defaultAnimations.dodgeLeftGuard, &defaultAnimations.dodgeRigthGuard,
              &defaultAnimations.rollGuard, &defaultAnimations.catchupGuard})
            for (const std::string& clip : *list)
                if (!anim->HasClip(clip)) anim->AddClip(clip, 1.f);
    }
}

// Snaps every smoothed value to the runner's present state and zeroes its velocity, so the guard
// doesn't glide in from where it was last enabled.
void FollowingGuard::OnEnable() {
    if (!Ready()) return;
    lastGroundedSmooth = y = character->lastGroundedY;
    lastGroundedVelocity = 0;
    x.value = x.target = character->transform().position().x;
    x.valueSpeed = 0;
    distanceToCharacter = distanceToCharacterMin;
    closeToCharacter = true;
    verticalSpeed = 0;
    Subscribe();
}

void FollowingGuard::OnDisable() { Unsubscribe(); }

void FollowingGuard::OnDestroy() {
    Unsubscribe();
    // The handler captures this, so it must be gone before the component is.
    if (Game* g = _pauseSource.get()) g->OnPauseChange.Remove(_pauseHandle);
}

// Does nothing while a subscription is held; a second one would overwrite the handles and leave
// the first set impossible to remove.
void FollowingGuard::Subscribe() {
    Character* c = character.get();
    if (!c || _subscribed) return;
    _jumpHandle = c->OnJump.Add([this] { OnJump(); });
    _rollGuardHandle = c->OnRollGuard.Add([this] { OnRoll(); });
    _rollHandle = c->OnRoll.Add([this] { OnRollNoAnimation(); });
    _changeTrackHandle =
        c->OnChangeTrack.Add([this](Character::OnChangeTrackDirection d) { OnChangeTrack(d); });
    _subscribed = c;
}

void FollowingGuard::Unsubscribe() {
    // Removes from the runner that was subscribed to, which character need not still refer to.
    // Clearing _subscribed afterwards lets Subscribe work again.
    if (Character* c = _subscribed.get()) {
        c->OnJump.Remove(_jumpHandle);
        c->OnRollGuard.Remove(_rollGuardHandle);
        c->OnRoll.Remove(_rollHandle);
        c->OnChangeTrack.Remove(_changeTrackHandle);
    }
    _subscribed.Reset();
}

// Sideways movement is smoothed, z follows the runner rigidly at the current distance, and height
// is a small fall simulation above a floor value. It reads the runner's position, so it belongs
// after the runner's own movement in the frame.
void FollowingGuard::LateUpdate() {
    if (!Ready()) return;
    Character& c = *character;
    const float dt = engine::Time::deltaTime();

    x.target = c.transform().position().x;
    // Copied every frame so that a changed xSmoothTime takes effect at once.
    x.smoothTime = xSmoothTime;
    x.Update(dt);

    if (c.isStairing()) {
        y = transform().position().y;
        Running* run = Running::Instance();
        // Samples the stairs at the guard's own z, not the runner's: with the runner at z 500 and
        // a distance of 20, the step height at 480 is used. No smoothing is applied, as the guard
        // must match the step beneath it.
        lastGroundedSmooth = run ? run->GetStairYAtZ(c.z - distanceToCharacter) : 0.f;
        if (lastGroundedSmooth < y) verticalSpeed -= gravity * dt;
        y += verticalSpeed * dt;
    } else {
        lastGroundedSmooth = SmoothDampStep(lastGroundedSmooth, c.lastGroundedY, lastGroundedVelocity,
                                            lastGroundedSmoothTime, dt);
        // A non-finite value would feed into the next frame's smoothing and never recover, so it
        // is replaced by ground level.
        if (!std::isfinite(lastGroundedSmooth)) lastGroundedSmooth = 0;
        // Gravity acts only above the floor. A jump starts with y on the floor and a positive
        // speed, so the first frame lifts the guard and gravity begins on the next.
        if (lastGroundedSmooth < y) verticalSpeed -= gravity * dt;
        y += verticalSpeed * dt;
    }
    // This clamp is what holds the guard up. verticalSpeed isn't reset on landing, so a leftover
    // downward speed is cancelled here each frame.
    y = std::max(y, lastGroundedSmooth);
    transform().SetPosition(Vector3(x.value, y, c.z - distanceToCharacter));
}

// ---- closing in and dropping back

void FollowingGuard::CatchUp(float duration) {
    if (closeToCharacter) return;
    const float start = distanceToCharacter;
    ShowEnemies(true);
    // Ends a running DropBack, which would otherwise go on widening the gap, fade the loop out and
    // hide the models at its end. Delayed jumps and rolls are dropped with it, so this must come
    // before the new tweens start.
    StopAllSequences();

    if (engine::Animation* anim = guardAnimation.get()) {
        const std::string& clip = RandomClip(defaultAnimations.catchupGuard, "catchupGuard");
        if (!clip.empty()) anim->Play(clip);
        if (anim->HasClip(kCatchUpRunClip)) anim->PlayQueued(kCatchUpRunClip);
    }
    if (engine::AudioSource* loop = guardProximityLoop.get()) {
        // The new position is drawn from the part already played: a loop at 3 seconds resumes
        // somewhere from 0 up to 3, and a silent one starts at 0. It is read before Play and
        // written after it, so that restarting can't discard it. The varied pitch keeps repeated
        // approaches from sounding alike.
        engine::Random& random = world().random;
        const float position =
            loop->isPlaying() && loop->time > 0 ? random.RangeHalfOpen(0, loop->time) : 0.f;
        loop->Play();
        loop->time = position;
        loop->pitch = random.Range(0.9f, 1.05f);
    }
    const float target = distanceToCharacterMin;
    StartSequence(myTween::To(duration, [this, start, target](float t) {
        distanceToCharacter = pMath::SmoothStep(start, target, t);
    }));
    StartSequence(myTween::To(duration, [this](float t) {
        if (engine::AudioSource* loop = guardProximityLoop.get())
            loop->volume = pMath::SmoothStep(0, guardProximityLoopVolume, t);
    }));
    // Set as the approach begins, not when it ends, so a second call during the tween returns
    // early.
    closeToCharacter = true;
}

void FollowingGuard::ResetCatchUp(float duration) { StartSequence(DropBack(duration)); }

// Widens the gap over duration while the loop fades over twice that. With a duration of 1 second
// the guard is at its far distance after 1 second, and is silenced and hidden after 2.
engine::Sequence FollowingGuard::DropBack(float duration) {
    if (!closeToCharacter) co_return;
    const float start = distanceToCharacter;
    // Cleared before the first wait, so a repeated drop-back exits at the check above and a
    // CatchUp in the meantime is accepted.
    closeToCharacter = false;
    const float target = distanceToCharacterMax;
    StartSequence(myTween::To(duration, [this, start, target](float t) {
        distanceToCharacter = pMath::SmoothStep(start, target, t);
    }));
    // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
    engine::Sequence tween = myTween::To(2 * duration, [this](float t) {
        if (engine::AudioSource* loop = guardProximityLoop.get())
            loop->volume = pMath::SmoothStep(guardProximityLoopVolume, 0, t);
    });
    co_await tween;
    if (engine::AudioSource* loop = guardProximityLoop.get()) loop->Stop();
    // The guard stays over a runner who has been caught.
    FindGame();
    if (!(game && game->isDead)) ShowEnemies(false);
}

// Jumps straight to one end of the distance range. Sequences are stopped first, as a running tween
// would overwrite the distance on its next step. Visibility and the loop are left to the caller.
void FollowingGuard::Restart(bool close) {
    StopAllSequences();
    closeToCharacter = close;
    distanceToCharacter = close ? distanceToCharacterMin : distanceToCharacterMax;
}

// Puts the guard back into its waiting pose, close and visible. Restart comes first so that no
// tween can move the models or change the distance after they are reset.
void FollowingGuard::StandBy() {
    Restart(true);
    MuteProximityLoop();
    ResetModelRootPosition();
    ShowEnemies(true);
    verticalSpeed = 0;
    y = lastGroundedSmooth = lastGroundedVelocity = 0;
    if (Character* c = character.get()) x.value = c->transform().position().x;
    if (engine::Animation* anim = guardAnimation.get()) {
        anim->Stop();
        if (!anim->defaultClip.empty()) anim->Play(anim->defaultClip);
    }
}

// Also clears caught, so both showing and hiding the guard let OnChangeTrack react again after a
// catch.
void FollowingGuard::ShowEnemies(bool show) {
    isShowing = show;
    caught = false;
    for (auto& r : enemyRenderers)
        if (engine::MeshRenderer* renderer = r.get()) renderer->gameObject().SetActive(show);
}

// ---- mirroring the runner

float FollowingGuard::DelayToCharacter() const {
    const Game* g = game ? game.get() : Game::Instance();
    const float speed = g ? g->currentSpeed : 0.f;
    if (!(speed > 0)) return 0;
    const float delay = distanceToCharacter / speed;
    return std::isfinite(delay) ? delay : 0.f;
}

void FollowingGuard::OnJump() { Jump(DelayToCharacter()); }

void FollowingGuard::Jump(float delay) {
    // The task counts only when the guard is at its near distance at the moment of the call, not
    // after the delay; a guard still closing in doesn't count.
    if (distanceToCharacter <= distanceToCharacterMin)
        TasksManager::Instance().PlayerDidThis(TaskTarget::GuardJump, 1, -1);
    StartSequence(DelayedJump(delay));
}

engine::Sequence FollowingGuard::DelayedJump(float delay) {
    co_await engine::WaitSeconds(delay);
    PlayRandom(defaultAnimations.jumpGuard, "jumpGuard", 0);
    QueueRandom(defaultAnimations.runGuard, "runGuard", 0.2f);
    // The launch speed is asked for after the wait, so it reflects the runner's state when the
    // guard takes off.
    if (Character* c = character.get()) verticalSpeed = kGuardJumpShare * c->CalculateJumpVerticalSpeed();
}

// Handles the movement half of a roll; the clip is started by OnRoll, which listens to a separate
// runner event and doesn't wait.
void FollowingGuard::OnRollNoAnimation() { StartSequence(DelayedRoll(DelayToCharacter())); }

engine::Sequence FollowingGuard::DelayedRoll(float delay) {
    co_await engine::WaitSeconds(delay);
    // Full jump speed turned downward, which cuts short a jump of the guard. On the ground the
    // clamp in LateUpdate absorbs it.
    if (Character* c = character.get()) verticalSpeed = -c->CalculateJumpVerticalSpeed();
}

void FollowingGuard::OnRoll() {
    engine::Animation* anim = guardAnimation.get();
    if (!anim) return;
    const std::string& clip = RandomClip(defaultAnimations.rollGuard, "rollGuard");
    if (!clip.empty()) {
        if (engine::Animation::State* s = anim->GetState(clip)) {
            // Rewinds the clip, so a second roll soon after the first starts from the beginning.
            s->time = 0;
            s->speed = 1;
        }
        anim->CrossFade(clip, 0.1f);
    }
    QueueRandom(defaultAnimations.runGuard, "runGuard", 0.2f);
}

void FollowingGuard::OnChangeTrack(Character::OnChangeTrackDirection direction) {
    // Keeps a dodge or run clip from replacing the catch animation.
    if (caught) return;
    FindGame();
    engine::Animation* anim = guardAnimation.get();
    if (!anim) return;
    // Tests the runner's ground contact at the moment of the swipe, with no delay for the gap. In
    // the air no dodge is played.
    if (characterController && characterController->isGrounded()) {
        const bool left = direction == Character::OnChangeTrackDirection::Left;
        const std::string& clip = left ? RandomClip(defaultAnimations.dodgeLeftGuard, "dodgeLeftGuard")
                                       : RandomClip(defaultAnimations.dodgeRigthGuard, "dodgeRigthGuard");
        if (!clip.empty() && anim->CrossFade(clip, 0.1f)) {
            if (engine::Animation::State* s = anim->GetState(clip))
                s->speed = game ? game->NormalizedGameSpeed() : 1.f;
        }
    }
    // During a jump the run clip is not queued here, because DelayedJump queues its own behind the
    // jump clip.
    if (!(character && character->IsJumping())) QueueRandom(defaultAnimations.runGuard, "runGuard", 0.1f);
}

// Stops the loop on pause and restarts it on resume, carrying the playback position across in
// _pausedLoopTime. A resume with no pause before it is ignored.
void FollowingGuard::HandleOnPauseChange(bool pause) {
    engine::AudioSource* loop = guardProximityLoop.get();
    if (pause) {
        if (loop && loop->isPlaying()) {
            _pausedLoopTime = loop->time;
            loop->Stop();
        } else {
            _pausedLoopTime = 0;
        }
        isPaused = true;
    } else if (isPaused) {
        if (loop) {
            loop->Play();
            loop->time = _pausedLoopTime;
        }
        isPaused = false;
    }
}

// ---- catch and the guard's own sequences

void FollowingGuard::CatchPlayer(float pos) {
    FindGame();
    if (game && game->IsInSpringJumpMode()) return;
    if (caughtLeft.empty()) {
        engine::Log::Warning("The guard has no catch animation set: the catch is skipped");
        return;
    }
    if (engine::AudioSource* loop = guardProximityLoop.get()) loop->Stop();
    // Must precede the move started at the end, which it would otherwise stop as well. It also
    // ends an unfinished DropBack before that can hide the guard.
    StopAllSequences();
    caught = true;
    const int count = int(caughtLeft.size());
    // A debug index inside the list forces that set; anything else, such as -1, gives a random
    // one.
    const int index = (debugCatchAnimationToPlay >= 0 && debugCatchAnimationToPlay < count)
                          ? debugCatchAnimationToPlay
                          : world().random.Range(0, count);
    const CatchAnimationSet& set = caughtLeft[std::size_t(index)];
    if (engine::Animation* anim = guardAnimation.get(); anim && !set.guard.empty())
        anim->CrossFade(set.guard, 0.2f);
    // An offset of 10 frames becomes 0.4 seconds. Listeners get the same time that the models take
    // to arrive, so both sides can be timed to one moment.
    const float t = set.catchAvatarAnimationPlayOffset / kCatchFramesPerSecond;
    OnCatchPlayer.Invoke(set.avatar, t, set.waitTimeBeforeScreen);
    StartSequence(MoveModelsOntoCharacter(t));
}

// Moves each model in world space from where it stands to the runner, while LateUpdate goes on
// placing the root. The runner's position is read at every step, so the models still meet a runner
// who is moving.
engine::Sequence FollowingGuard::MoveModelsOntoCharacter(float duration) {
    std::vector<Vector3> starts;
    for (auto& e : enemies) starts.push_back(e ? e->transform().position() : Vector3(0));
    // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
    engine::Sequence tween = myTween::To(duration, [this, starts](float t) {
        if (!character) return;
        const Vector3 target = character->transform().position();
        for (std::size_t i = 0; i < enemies.size() && i < starts.size(); ++i)
            if (engine::GameObject* e = enemies[i].get())
                e->transform().SetPosition(engine::Lerp(starts[i], target, t));
    });
    co_await tween;
}

void FollowingGuard::MuteProximityLoop() {
    if (engine::AudioSource* loop = guardProximityLoop.get()) loop->Stop();
}

void FollowingGuard::PlayIntro() {
    transform().SetPosition(Vector3(0, 0, -6));
    ResetModelRootPosition();
    PlayRandom(defaultAnimations.introGuard, "introGuard", 0);
    QueueRandom(defaultAnimations.runGuard, "runGuard", 0.2f);
}

// Undoes MoveModelsOntoCharacter by restoring the local positions recorded in Initialize and an
// identity rotation.
void FollowingGuard::ResetModelRootPosition() {
    for (std::size_t i = 0; i < enemies.size() && i < enemiesStartPos.size(); ++i) {
        if (engine::GameObject* e = enemies[i].get()) {
            e->transform().SetLocalPosition(enemiesStartPos[i]);
            e->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        }
    }
}

engine::Sequence FollowingGuard::HitByTrainSequence() {
    MuteProximityLoop();
    GameStats::Instance().guardHitScreen += 1;
    co_await MoveModelsOntoCharacter(0.2f);
    co_await engine::WaitSeconds(0.4f);
    if (Character* c = character.get()) {
        const float startY = c->transform().position().y;
        // Held as a Ref and checked at each step, since the runner may be destroyed before the
        // tween ends.
        engine::Ref<Character> runner = c;
        // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
        engine::Sequence tween = myTween::To(1.f, startY, -5.f, [runner](float h) {
            if (Character* r = runner.get()) {
                // Only the height is driven; x and z are read back each time, so other movement of
                // the runner is kept.
                const Vector3 p = r->transform().position();
                r->transform().SetPosition(Vector3(p.x, h, p.z));
            }
        });
        co_await tween;
    }
    co_await engine::WaitSeconds(0.2f);
    if (engine::Animation* anim = guardAnimation.get()) anim->Play("Guard_death_moving");
}

engine::Sequence FollowingGuard::FallIntoWater() {
    MuteProximityLoop();
    GameStats::Instance().guardFallWater += 1;
    co_await MoveModelsOntoCharacter(0.2f);
    if (engine::Animation* anim = guardAnimation.get()) anim->Play("FallIntoWater");
}

// ---- clips

const std::string& FollowingGuard::RandomClip(const std::vector<std::string>& clips, const char* listName) {
    // Static because the function returns a reference, which must stay valid after the call.
    // Callers take an empty name as nothing to play.
    static const std::string kNoClip;
    if (clips.empty()) {
        engine::Log::Warning(std::string("The guard's clip list \"") + listName +
                             "\" is empty: no clip played");
        return kNoClip;
    }
    return clips[std::size_t(world().random.Range(0, int(clips.size())))];
}

// Starts a random clip at once, with a fade of 0 meaning a hard cut. QueueRandom is its partner
// for the clip that follows.
void FollowingGuard::PlayRandom(const std::vector<std::string>& clips, const char* listName, float fade) {
    engine::Animation* anim = guardAnimation.get();
    if (!anim) return;
    const std::string& clip = RandomClip(clips, listName);
    if (clip.empty()) return;
    if (fade > 0)
        anim->CrossFade(clip, fade);
    else
        anim->Play(clip);
}

void FollowingGuard::QueueRandom(const std::vector<std::string>& clips, const char* listName, float fade) {
    engine::Animation* anim = guardAnimation.get();
    if (!anim) return;
    const std::string& clip = RandomClip(clips, listName);
    if (!clip.empty()) anim->CrossFadeQueued(clip, fade);
}

ENGINE_REGISTER_COMPONENT(FollowingGuard);
