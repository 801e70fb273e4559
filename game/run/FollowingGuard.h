#pragma once
// The pursuer behind the runner. It keeps `distanceToCharacter` units behind the character along the
// track, follows its lane with a short lag and its ground with its own gravity, and mirrors the
// character's jumps and rolls when it reaches the spot where they were made. A stumble brings it close
// (shown, with its proximity loop); when the stumble wears off it drops back and hides.
//
// The guard is presentation and pressure only: it never decides the run's outcome. A second stumble
// ends the run through `Game`, not here. It does own the stumble timers (Character starts them on this
// component) because the character's own sequences are cancelled by every lane change.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/common/SmoothDamp.h"
#include "game/run/Character.h"

namespace engine {
class Animation;
class AudioSource;
class CharacterController;
class GameObject;
class MeshRenderer;
}  // namespace engine

class CharacterRendering;
class Game;

class FollowingGuard : public engine::Component {
    ENGINE_COMPONENT(FollowingGuard, engine::Component)
public:
    // The guard's clip lists; a "random clip" of a list is drawn uniformly from it.
    struct DefaultAnimations {
        std::vector<std::string> introGuard;
        std::vector<std::string> runGuard;
        std::vector<std::string> jumpGuard;
        std::vector<std::string> dodgeLeftGuard;
        std::vector<std::string> dodgeRigthGuard;
        std::vector<std::string> rollGuard;
        std::vector<std::string> catchupGuard;
    };
    // One way of catching the runner: a clip for each of them, the runner's clip offset in frames at
    // 25 per second, and the wait before the revive screen.
    struct CatchAnimationSet {
        std::string avatar;
        std::string guard;
        float catchAvatarAnimationPlayOffset = 0;
        float waitTimeBeforeScreen = 0;
    };

    // The scene's guard (found again when the cached one is gone); null without one.
    static FollowingGuard* Instance();

    FollowingGuard();
    ~FollowingGuard() override;

    DefaultAnimations defaultAnimations;
    float distanceToCharacterMin = 10;
    float distanceToCharacterMax = 50;
    float catchUpDuration = 0.7f;
    float resetCatchUpDuration = 1.5f;
    float lastGroundedSmoothTime = 0.3f;
    float xSmoothTime = 0.1f;
    float gravity = 200;
    bool isShowing = false;
    engine::Ref<engine::Animation> guardAnimation;
    std::vector<CatchAnimationSet> caughtLeft;
    int debugCatchAnimationToPlay = -1;
    std::vector<engine::Ref<engine::GameObject>> enemies;
    // (clip the runner plays, seconds into it, seconds before the revive screen)
    engine::Event<const std::string&, float, float> OnCatchPlayer;
    float guardProximityLoopVolume = 0.9f;
    engine::Ref<engine::AudioSource> guardProximityLoop;
    bool caught = false;
    bool closeToCharacter = true;
    float distanceToCharacter = 10;
    std::vector<engine::Vector3> enemiesStartPos;
    std::vector<engine::Ref<engine::MeshRenderer>> enemyRenderers;
    bool isPaused = true;
    float lastGroundedSmooth = 0;
    float lastGroundedVelocity = 0;
    float verticalSpeed = 0;
    SmoothDampFloat x;
    float y = 0;
    engine::Ref<Game> game;
    engine::Ref<Character> character;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterRendering> characterRendering;

    // Finds its partners and prepares the clips; runs once (later calls do nothing). Called before the
    // first enable, and again whenever a partner was missing.
    void Initialize();
    // Start of every run: close behind the runner (without showing it) or far.
    void Restart(bool closeToCharacter);
    // The menu stage: close behind the standing runner, shown, quiet, on its feet again after a catch.
    void StandBy();
    void CatchUp() { CatchUp(catchUpDuration); }
    void CatchUp(float duration);
    void ResetCatchUp() { ResetCatchUp(resetCatchUpDuration); }
    void ResetCatchUp(float duration);
    void ShowEnemies(bool show);
    // Jumps `delay` seconds from now, when the guard reaches the spot of the runner's jump.
    void Jump(float delay);

    // Listeners of the character's events (subscribed while enabled).
    void OnJump();
    void OnRoll();             // the runner rolled under a barrier
    void OnRollNoAnimation();  // the runner rolled
    void OnChangeTrack(Character::OnChangeTrackDirection direction);
    void HandleOnPauseChange(bool pause);

    void CatchPlayer(float pos);
    void MuteProximityLoop();
    void PlayIntro();
    void ResetModelRootPosition();
    engine::Sequence HitByTrainSequence();
    engine::Sequence FallIntoWater();

    // Seconds the guard needs to reach the runner's current spot (0 at standstill).
    float DelayToCharacter() const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Follows the runner after every movement of the frame.
    void LateUpdate() override;

private:
    engine::Sequence DropBack(float duration);
    engine::Sequence DelayedJump(float delay);
    engine::Sequence DelayedRoll(float delay);
    engine::Sequence MoveModelsOntoCharacter(float duration);
    // A random clip of `clips`, or empty (with a log line) when the list is empty.
    const std::string& RandomClip(const std::vector<std::string>& clips, const char* listName);
    void PlayRandom(const std::vector<std::string>& clips, const char* listName, float fade);
    void QueueRandom(const std::vector<std::string>& clips, const char* listName, float fade);
    void Subscribe();
    void Unsubscribe();
    bool Ready();
    // The run controller, looked up again while it is missing (it may be made after the guard).
    void FindGame();

    // Authored names of the parts under the guard object.
    std::vector<std::string> _enemyNames;
    std::string _animationName;
    std::string _loopName;
    float _pausedLoopTime = 0;

    bool _initialized = false;
    engine::Ref<Character> _subscribed;
    engine::Ref<Game> _pauseSource;
    engine::EventHandle _jumpHandle = 0;
    engine::EventHandle _rollGuardHandle = 0;
    engine::EventHandle _rollHandle = 0;
    engine::EventHandle _changeTrackHandle = 0;
    engine::EventHandle _pauseHandle = 0;
};
