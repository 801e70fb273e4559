#pragma once
// The run controller: the one component that owns the state of play (menu, intro, playing, dying,
// game over, paused). It advances the active movement state's sequence exactly once per frame, turns
// the first touch into swipes, taps and double taps for that state, computes the forward speed from a
// time ramp, and announces the milestones of play. Movement states, pickups, the helmet and the
// screens call into it; it reaches them only through weak handles, and every call into another
// subsystem checks that the target exists, so a scene without the jetpack (say) still runs.
//
// `currentThread` is stepped by hand and its waits are ignored: the sequences it runs check the time
// themselves. Everything else that spans frames runs as a background sequence of this component, so
// StopAllSequences() (at death and at revive) cancels speed blends, stumble deaths and reward
// deliveries in one go.
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "game/audio/AudioClipInfo.h"
#include "game/common/Variable.h"
#include "game/data/Characters.h"
#include "game/platform/AdEventType.h"
#include "game/run/Character.h"
#include "game/run/SwipeDir.h"

namespace engine {
class Animation;
class CharacterController;
class Camera;
class Transform;
}  // namespace engine

class CharacterState;
class CharacterAttachmentCollection;
class CharacterCamera;
class CharacterRendering;
class Flypack;
class GameStats;
class Running;
class SpringJump;
class TopMenuAnimations;
class Track;

class Game : public engine::Component {
    ENGINE_COMPONENT(Game, engine::Component)
public:
    // A speed ramp: from min to max (world units per second) over rampUpDuration seconds.
    struct SpeedInfo {
        float min = 110;
        float max = 220;
        float rampUpDuration = 200;
    };
    struct SwipeInfo {
        float distanceMin = 0.1f;  // world units at depth 2: a shorter gesture is a tap
    };
    // One touch gesture, in screen pixels (z = 0) and game seconds.
    struct Swipe {
        engine::Vector3 start{0};
        engine::Vector3 end{0};
        double startTime = 0;
        float endTime = 0;
    };

    // The scene's run controller (found again when the cached one is gone); null outside a game scene.
    static Game* Instance();
    static engine::CharacterController* Charactercontroller();

    // Process-wide in the design, per world here (a fresh world starts them afresh).
    static bool& HasLoaded();
    static engine::Event<>& OnGameEnded();
    static engine::Event<>& OnGameStarted();
    static engine::Event<>& OnMenuScreenShown();
    static bool& IsTestChar();
    static int& preCharacter();
    static int& preCharacterSkin();
    static bool& coinandkey();

    // Debug only (see Settings::debugRewardKeys): not a movement key.
    static constexpr engine::Key kDebugRewardKey = engine::Key::F2;
    // A dead character with nothing below it stops falling after this long (seconds).
    static constexpr float kMaxFallBeforeDeath = 5.f;

    Game();
    ~Game() override;

    // --- fields (authored ones are read from the scene)
    bool isDead = false;
    bool ingameTouchDetection = true;
    bool canRevive = false;
    float currentSpeed = 0;
    float currentLevelSpeed = 30;
    float distancePerMeter = 8;
    SwipeInfo swipe;
    SpeedInfo speed;
    SpeedInfo highSpeedInfo;
    float highSpeedFOV = 10;
    SpeedInfo hotrodSpeedInfo;
    float speedFOV = 5;
    float trasitionTime = 1.0f;
    float backToCheckpointDelayTime = 0.7f;
    float backToCheckpointZoomTime = 1.0f;
    std::unique_ptr<CharacterAttachmentCollection> attachment;
    engine::Ref<::Character> character;
    engine::Ref<Track> track;
    std::string startCharacterName;
    int startCharacterTheme = 0;
    // Dresses the runner in a character's look and outfit (its colours and proportions).
    void DressCharacter(const std::string& modelName, int outfit);
    engine::Ref<::Running> running;
    int springLevel = 3;
    int springJumpsLeft = 0;
    engine::Event<GameStats&> OnGameOver;
    engine::Event<bool> OnPauseChange;
    engine::Event<> OnStageMenuSequence;
    engine::Event<> OnIntroRun;
    Variable<bool> IsInGame{false};
    Variable<bool> IsInTopMenu{false};
    AudioClipInfo DieSound{"crash"};  // played on every critical hit
    bool awakeDone = false;
    bool isReadyForSlideinPowerups = false;
    bool wasButtonClicked = false;
    engine::WallTime runStartTime{};
    engine::Ref<engine::Animation> characterAnimation;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<::CharacterState> characterState;
    SpeedInfo currentSpeedInfo;
    std::optional<Swipe> currentSwipe;
    engine::Sequence currentThread;
    bool goingBackToCheckpoint = false;
    double internalStartTime = 0;
    engine::Ref<Flypack> flypack;
    float lastTapTime = std::numeric_limits<float>::lowest();
    SpeedInfo* originalSpeed = nullptr;  // refers to `speed`
    engine::Ref<::SpringJump> springJump;
    float selectedHelmSpeedFOV = 0;
    SpeedInfo selectedHelmSpeedInfo;
    double startTime = 0;
    GameStats* stats = nullptr;  // the world's run statistics (a service: lives as long as the world)
    float waitTimeBeforeScreen = 3.0f;
    engine::Ref<TopMenuAnimations> topMenu;
    engine::Event<float> OnSpeedChanged;
    engine::Event<int> OnTurboHeadstartInput;
    // A finished rewarded video's reward after its delay: "revive", "viewcoins" or "viewkeys".
    engine::Event<const std::string&> OnRewardGranted;
    int touchCount = 0;
    float doubleTapDelay = 0.5f;
    engine::Vector2 delta{0};
    Character::CriticalHitType type = Character::CriticalHitType::None;

    // --- run control (screens and buttons)
    void StartNewRun(bool duel);  // `duel` is accepted and ignored
    void StartTopMenu();
    void TriggerPause(bool pauseGame);
    void Revive();
    engine::Sequence SkipRevive();  // started in the background by whoever declines the revive
    void Megaheadstart();

    // --- movement states (states, pickups, helmet)
    // Makes `state` the active one; with a state, its Begin() becomes the stepped sequence.
    void ChangeState(::CharacterState* state);
    void ChangeState(::CharacterState* state, engine::Sequence thread);
    void StartFlypack();
    void PickupFlypack();
    void ActivateJetpack();
    void StartSpringJump(bool willShowPickup);
    void PickupPogostick(bool willShowPickup);
    void Die();
    void OnCriticalHit(Character::CriticalHitType hitType);
    void OnStumble(Character::StumbleType stumbleType, Character::StumbleHorizontalHit horizontalHit,
                   Character::StumbleVerticalHit verticalHit, const std::string& colliderName);
    void ActivateHighSpeed(const std::string& abilityName);
    void DeactivateHighSpeed();
    // Touch handling; called once per frame by the active state's sequence.
    void HandleControls();
    void LayTrackChunks();
    void UpdateMeters();
    // Moves the speed ramp forward by `timeOffset` seconds.
    void ChangeCurrentSpeed(float timeOffset) { internalStartTime -= timeOffset; }
    void ResetEnemy() {}

    // The ramp's speed at run time t; the duration always comes from `speed`.
    float Speed(float t, const SpeedInfo& info) const;
    SwipeDir AnalyzeSwipe(const Swipe& swipe) const;

    // --- queries (the character, states and the stepped sequence are the fields above)
    Flypack* Jetpack() const;
    CharacterAttachmentCollection* Attachment() const { return attachment.get(); }
    Character::CriticalHitType HitType() const { return type; }
    float ElapsedGameTime() const { return elapsedGameTime; }
    bool isPaused() const { return _paused; }
    float HighSpeedFOV() const { return highSpeedFOV; }
    float SpeedFOV() const { return speedFOV; }
    float GetDuration() const;
    // currentSpeed / speed.min (0 when the minimum speed is 0).
    float NormalizedGameSpeed() const;
    // The fastest a run's level speed can be, in any of the speed settings.
    float TopSpeed() const;
    bool HasSuperShoes() const;
    bool IsInFlypackMode() const;
    bool IsInSpringJumpMode() const;
    // Camera of the follow rig (null when the scene has none).
    engine::Camera* MainCamera() const;
    // "menu", "intro", "playing", "jetpack", "pogo", "dying", "checkpoint", "gameover" or "paused".
    const char* PlayStateName() const;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // The per-frame step of the run, in this order: the debug reward key, the elapsed game time,
    // the speed ramp (frozen during an in-game purchase or on the tutorial track), one step of
    // `currentThread`, one step of the attachments while a state is active, the power-up timers,
    // and the back / home key.
    void Update() override;

private:
    // The profile's current character, or the default one (with a warning, put back into the
    // profile) when the profile names a character the table does not have.
    const Characters::Model* CurrentCharacterRow();
    engine::Sequence GameIntro();
    engine::Sequence TopMenu();
    void StageMenuSequence();
    engine::Sequence Intro();
    engine::Sequence StumbleDeath();
    engine::Sequence SwitchToDie();
    engine::Sequence DieSequence();
    engine::Sequence DelayGameOverScreen();
    engine::Sequence BackToCheckpoint();
    engine::Sequence DelayedRevive();
    engine::Sequence DelayedReward(std::string rewardType);
    engine::Sequence HighSpeedBlend(SpeedInfo selected, float fovTarget);
    engine::Sequence HighSpeedRevert(SpeedInfo from, float fovTarget);
    void PlayStartClip();
    void PlayLoop(bool ingame, bool stop);
    void PlayDieSound();
    void StopSuperShoesForMenu();
    void StepThread();
    void SetThread(engine::Sequence thread);
    void TraceFrame();
    void HandleAdEvent(AdEventType type, int rewardId);
    bool IsStateActive(const ::CharacterState* state) const;
    float Aspect() const;
    void KeepFieldOfViewOnResize();
    void FollowWithCamera(const ::CharacterState* state);
    bool TouchEnded() const;

    float elapsedGameTime = 0;
    float _viewAspect = 0;  // the aspect the camera's field of view was last set for
    bool _paused = false;
    bool _steppingThread = false;
    std::optional<engine::Sequence> _pendingThread;  // set while currentThread runs, swapped in after
    engine::SequenceHandle _stumbleDeath = 0;
    const char* _tracedState = nullptr;
    int _tracedSecond = -1;
    engine::EventHandle _adHandle = 0;
    engine::EventHandle _stumbleHandle = 0;
    engine::EventHandle _criticalHandle = 0;
};
