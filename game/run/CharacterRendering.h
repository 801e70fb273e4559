#pragma once
// The runner's look: it listens to the character's events and plays the matching clips on the model
// (run, jump, roll, dodge, stumble, hit by a train, fall into water, death, the guard's catch). It also
// ends the roll: the roll lasts as long as its clip, so the rendering — which knows the clip — tells
// the character when to stand up again, and a roll without a playable clip still ends after
// `rollFallbackLength` so the collider never stays squeezed.
//
// Clip names are authored lists; one clip is drawn at random from a list each time it is used.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/run/Character.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine

class FollowingGuard;

class CharacterRendering : public engine::Component {
    ENGINE_COMPONENT(CharacterRendering, engine::Component)
public:
    static CharacterRendering* Instance();

    CharacterRendering();
    ~CharacterRendering() override;

    // ---- authored clip names
    std::string runClip = "run";
    std::string introRunClip = "introRun";
    std::vector<std::string> jumpClips{"jump"};
    std::vector<std::string> rollClips{"roll"};
    std::vector<std::string> dodgeLeftClips{"dodgeLeft"};
    std::vector<std::string> dodgeRightClips{"dodgeRight"};
    std::vector<std::string> stumbleClips{"stumble"};  // head-on and low stumbles
    std::vector<std::string> stumbleLeftClips{"stumble_left"};
    std::vector<std::string> stumbleRightClips{"stumble_right"};
    std::vector<std::string> stumbleBushClips{"stumble_bush"};
    std::vector<std::string> hitByTrainClips{"hit_moving"};
    std::vector<std::string> fallIntoWaterClips{"fall_water"};
    std::vector<std::string> deathClips{"death"};
    float rollFallbackLength = 0.6f;  // seconds a roll lasts when no roll clip can be played
    float hitSlideDuration = 0.5f;
    float hitSlideDrop = 33;  // the hit runner slides to the camera's height minus this

    engine::Ref<engine::Animation> characterAnimation;
    engine::Ref<Character> character;
    engine::Ref<engine::ParticleSystem> teleportFX;

    // Finds the model's animation player and subscribes to the character (later calls do nothing).
    void Initialize();
    // The clip currently holding the roll, or empty.
    const std::string& CurrentRollClip() const { return _rollClip; }
    bool IsRollWatched() const { return _rollSequence != 0; }

    // Listeners.
    void HandleJump();
    void HandleRoll();
    void HandleLanding();
    void HandleChangeTrack(Character::OnChangeTrackDirection direction);
    void HandleStumble(Character::StumbleType type, Character::StumbleHorizontalHit horizontal,
                       Character::StumbleVerticalHit vertical, const std::string& colliderName);
    void HandleCriticalHit(Character::CriticalHitType type);
    void HandleHitByTrain();
    void HandleFallIntoWater();
    void HandleJumpIfHitByTrain();
    void HandleResetTeleportFX();
    void HandleCatchPlayer(const std::string& avatarClip, float clipTime, float waitTimeBeforeScreen);

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence WatchRoll(std::string clip, float length);
    engine::Sequence SlideTowards(engine::Vector3 target, float duration);
    // A random clip of the list, or empty with a log line when the list is empty.
    std::string RandomClip(const std::vector<std::string>& clips, const char* listName);
    bool CrossFadeRandom(const std::vector<std::string>& clips, const char* listName, float fade);
    void QueueRun(float fade);
    void Subscribe();
    void Unsubscribe();

    std::string _animationName;
    std::string _teleportFXName;
    bool _initialized = false;
    std::string _rollClip;
    engine::SequenceHandle _rollSequence = 0;
    // One entry per subscription: removes the handler if its source still exists.
    std::vector<std::function<void()>> _unsubscribe;
};
