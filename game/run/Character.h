#pragma once
// The player's runner. One component on the character object, reached through Instance(). It owns the
// lane, the forward distance, the vertical motion and the movement flags the rest of the run reads,
// offers the moves the movement states trigger from gestures (lane change, jump, roll), and sorts every
// contact of its trigger capsule into pickups, markers, stumbles, bounces, hops and crashes.
//
// Everything the character does or suffers is announced through its events; presentation, statistics,
// missions and the guard listen. The movement and collision code never calls them directly, which keeps
// this class testable with nothing but a controller, a trigger capsule and a track.
//
// Movement lives in Character.cpp, contact sorting and stumbles in CharacterCollisions.cpp.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/common/Variable.h"
#include "game/common/VariableBool.h"

namespace engine {
class CapsuleCollider;
class CharacterController;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class CharacterCamera;
class CharacterRendering;
class FollowingGuard;
class Game;
class Helmet;
class IPickup;
class Layers;
class OnTriggerObject;
class PickupParticles;
class Revive;
class Running;
class SuperShoes;
class Track;

class Character : public engine::Component {
    ENGINE_COMPONENT(Character, engine::Component)
public:
    enum class OnChangeTrackDirection { Left = 0, Right = 1 };
    enum class ObstacleType {
        JumpHighBarrier = 0,
        JumpTrain = 1,
        RollBarrier = 2,
        JumpBarrier = 3,
        None = 4
    };
    enum class ImpactX { Left = 0, Middle = 1, Right = 2 };
    enum class ImpactY { Upper = 0, Middle = 1, Lower = 2 };
    enum class ImpactZ { Before = 0, Middle = 1, After = 2 };
    enum class StumbleType { Normal = 0, Bush = 1, Side = 2 };
    enum class StumbleHorizontalHit { Left = 0, LeftCorner = 1, Center = 2, RightCorner = 3, Right = 4 };
    enum class StumbleVerticalHit { Upper = 0, Middle = 1, Lower = 2 };
    enum class CriticalHitType { Train = 0, Barrier = 1, MovingTrain = 2, FallIntoWater = 3, None = 4 };

    // The high jump in progress: where it began along z, its rising length, where the rise ends, and
    // the height it began at.
    struct SuperShoesJump {
        float z_start = 0;
        float z_length = 0;
        float z_end = 0;
        float y_start = 0;
    };

    // The scene's character (found again when the cached one is gone); null without one.
    static Character* Instance();

    Character();
    ~Character() override;

    // ---- authored and looked-up parts
    engine::Ref<engine::GameObject> characterRoot;  // the model's root: receives the lane-change lean
    engine::Ref<engine::CapsuleCollider> characterCollider;
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    engine::Ref<OnTriggerObject> coinMagnetLongCollider;
    float characterAngle = 45;
    engine::Ref<engine::ParticleSystem> helmetCrashParticleSystem;
    engine::Ref<engine::ParticleSystem> mysteryPowerupParticleSystem;
    engine::Ref<engine::ParticleSystem> TurboHeadstartParticleSystem;
    engine::Ref<PickupParticles> CharacterPickupParticleSystem;
    float ColliderTrackWidth = 17;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<OnTriggerObject> characterColliderTrigger;
    engine::Ref<engine::GameObject> characterModel;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<Helmet> helmet;
    engine::Ref<SuperShoes> superShoes;
    engine::Ref<Running> running;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<Revive> revive;

    // ---- movement
    int trackIndex = 0;
    float x = 0;
    float z = 0;
    float verticalSpeed = 0;
    float lastGroundedY = 0;
    float subwayMaxY = 0;
    float jumpHeight = 20;
    float gravity = 200;
    float jumpHeightNormal = 20;
    float jumpHeightSuperShoes = 40;
    float verticalFallSpeedLimit = -1;
    float stumbleCornerTolerance = 15;
    float stumbleDecayTime = 5;
    bool inAirJump = false;
    float gliderGravity = 0.01f;
    float glideTime = 1;
    engine::AnimationCurve glideVerticalSpeed;  // default linear (0, 0) -> (1, 1)
    Variable<bool> IsGrounded{false};
    engine::AnimationCurve superSneakersJumpCurve;  // rise profile of the high jump, 0..1 -> 0..1
    float superShoesJumpApexRatio = 0.5f;
    bool stopColliding = false;
    float sameLaneTimeStamp = 0;
    engine::Vector3 characterColliderCenter{0};
    float characterColliderHeight = 0;
    engine::Vector3 characterControllerCenter{0};
    float characterControllerHeight = 0;
    float characterRotation = 0;
    engine::Ref<Game> game;
    float glideTimeLeft = 0;  // seconds spent gliding since the last jump (it counts up)
    engine::Ref<FollowingGuard> guard;
    int initialTrackIndex = 1;
    bool isFalling = false;
    bool canGlide = false;
    bool isInsideSubway = false;
    bool isInsideUnderpass = false;
    bool isJumping = false;
    bool isJumpingHigher = false;
    bool isRolling = false;
    bool isStumbling = false;
    bool isTelehelm = false;
    bool isVTol = false;
    int killSwitchUpdates = 5;
    std::string lastHitTag;
    int lastObstacleTriggerTrackIndex = 0;
    ObstacleType lastObstacleTriggerType = ObstacleType::JumpHighBarrier;
    float lastZ = 0;
    Layers* layers = nullptr;  // the world's layer table
    float originaljumpHeightSuperSneakers = 40;
    VariableBool squeezeCollider;
    bool startedJumpFromGround = false;
    std::vector<engine::Ref<engine::Collider>> subwayColliders;
    std::vector<engine::Ref<engine::Collider>> underpassColliders;
    std::optional<SuperShoesJump> superShoesJump;
    engine::Ref<Track> track;
    float trackIndexPosition = 0;
    int trackIndexTarget = 0;
    int trackMovement = 0;
    int trackMovementNext = 0;
    bool trainJump = false;
    float trainJumpSampleLength = 10;
    float trainJumpSampleZ = 0;
    float verticalSpeed_jumpTolerance = -30;
    bool vTolEnded = false;
    bool immuneToCriticalHit = false;  // set by the helmet while it runs
    bool doubleJumpUsed = false;       // the helmet's one extra jump in the air has been spent

    // ---- events
    engine::Event<OnChangeTrackDirection> OnChangeTrack;
    engine::Event<CriticalHitType> OnCriticalHit;
    engine::Event<> OnHangtime;
    engine::Event<> OnHitByTrain;
    engine::Event<> OnFallIntoWater;
    engine::Event<> OnJumpIfHitByTrain;
    engine::Event<ObstacleType> OnPassedObstacle;
    engine::Event<> OnResetTeleportFX;
    engine::Event<> OnRollGuard;
    engine::Event<StumbleType, StumbleHorizontalHit, StumbleVerticalHit, const std::string&> OnStumble;
    engine::Event<> OnJump;
    engine::Event<> OnJumpOverTrain;
    engine::Event<engine::Transform&> OnLanding;
    engine::Event<> OnRoll;
    engine::Event<float, engine::Vector3> OnTelehelmStart;  // duration, offset
    engine::Event<float, float> OnTelehelmEnd;              // duration, game speed
    engine::Event<float> OnTutorialMoveBackToCheckPoint;    // zoom time
    engine::Event<> OnTutorialStartFromCheckPoint;
    engine::Event<> OnVTolEnd;
    engine::Event<> OnStuck;  // raised just before the crash of CrashStuck

    // ---- flag properties
    bool IsJumping() const { return isJumping; }
    void SetIsJumping(bool v) { isJumping = v; }
    bool IsFalling() const { return isFalling; }
    void SetIsFalling(bool v) { isFalling = v; }
    bool IsRolling() const { return isRolling; }
    bool IsStumbling() const { return isStumbling; }
    void SetIsStumbling(bool v) { isStumbling = v; }
    bool IsInsideSubway() const { return isInsideSubway; }
    bool IsInsideUnderpass() const { return isInsideUnderpass; }
    int TrackIndex() const { return trackIndex; }
    VariableBool& SqueezeCollider() { return squeezeCollider; }
    // On stairs: the running state's `inStair`.
    bool isStairing() const;
    // Higher than 20 units above the track origin.
    bool IsAboveGround() const;
    // The private flag, or an active helmet with the matching ability. The setters set the flag only.
    bool IsJumpingHigher() const;
    void SetIsJumpingHigher(bool v) { isJumpingHigher = v; }
    bool CanGlide() const;
    void SetCanGlide(bool v) { canGlide = v; }
    bool IsVTol() const;
    void SetIsVTol(bool v) { isVTol = v; }
    bool IsTelehelm() const;
    void SetIsTelehelm(bool v) { isTelehelm = v; }

    // ---- run control
    // Looks up its partners and connects the listeners; called once by `Game` (later calls do nothing).
    void Initialize();
    // Start of a run's intro: middle lane, z = 0, on the ground, guard at the heels.
    void Restart();
    // The menu stage: stands still at `spot` in the starting lane (its track position with it), and
    // the guard waits at its heels.
    void StandOnMenuStage(const engine::Vector3& spot);
    // Per-frame steps of the running state: ApplyGravity, then MoveForward; CheckInAirJump later.
    void MoveForward();
    void ApplyGravity();
    void CheckInAirJump();
    // Falls under gravity only (the death sequence).
    void MoveWithGravity();
    // After MoveForward: a runner on the ground pressed against a face it cannot climb has met it
    // head-on, so it crashes into it like into any other head-on solid, whatever the face's layer
    // (the contact rules leave ground-layer solids alone); pressed against an obstacle longer than
    // a hop over it takes, the same. True when it crashed.
    bool CrashIfBlockedAhead();
    // The last guard of the running state: a runner that made no forward progress for `seconds`
    // crashes, and where it stood (piece, z, lane) is logged as an error.
    void CrashStuck(float seconds);

    // ---- moves
    void Jump();
    void Roll();
    void EndRoll();
    // movement -1 = left, +1 = right; duration is the seconds for one whole lane.
    void ChangeTrack(int movement, float duration);
    void ForceChangeTrack(int movement, float duration);
    float CalculateJumpVerticalSpeed() const { return CalculateJumpVerticalSpeed(jumpHeight); }
    // The launch speed that reaches height `jumpHeight`.
    float CalculateJumpVerticalSpeed(float jumpHeight) const;
    // The z distance of a whole jump of that height at that forward speed.
    float JumpLength(float speed, float jumpHeight) const;
    float GetTrackX() const;
    // Tutorial only: glide back to the last checkpoint of the track.
    void SetBackToCheckPoint(float zoomTime);
    engine::Sequence Telehelm(engine::Vector3 offset);
    void ForceLeaveSubway();
    void DelegateIsInGame(bool isInGame);
    void DelegateSqueeze(bool squeeze);
    // The helmet's answer to a fall into water: a jump of height 60.
    void JumpFromWater();

    // ---- contacts, stumbles and crashes
    void OnCharacterColliderEnter(engine::Collider& collider);
    void OnCharacterColliderExit(engine::Collider& collider);
    void HandleStumble(StumbleType type, StumbleHorizontalHit horizontal, StumbleVerticalHit vertical,
                       const std::string& colliderName);
    void StopStumble();
    void NotifyPickup(IPickup* pickup);
    // Raises the critical hit for `lastHitTag`.
    void TimeOut();
    void HandleRevive();

    // The impact measures of a contact, on world bounds (character capsule, obstacle collider).
    ImpactX GetImpactX(const engine::Bounds& characterBounds, const engine::Bounds& obstacleBounds) const;
    ImpactY GetImpactY(const engine::Bounds& characterBounds, const engine::Bounds& obstacleBounds) const;
    ImpactZ GetImpactZ(float characterZ, const engine::Bounds& obstacleBounds) const;
    static ObstacleType ObstacleTypeFromTag(const std::string& tag);
    static CriticalHitType CriticalHitTypeFromTag(const std::string& tag);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The character's own check, every frame whatever the state: never below height 0; the kill
    // switch of the teleporting helmet; `lastZ`.
    void Update() override;

private:
    engine::Sequence ChangeTrackSequence(int movement, float duration);
    engine::Sequence MoveToCheckPoint(float targetX, float targetZ, float zoomTime);
    static engine::Sequence StumbleDecay(engine::Ref<Character> self, float seconds);
    void StartStumble();
    void CriticalHitNotification();
    void HitByTrainSequence();
    void FallIntoWaterSequence();
    void SortObstacle(engine::Collider& collider);
    bool HelmetActive() const;
    bool HelmetTeleports() const;
    bool HelmetGlides() const;
    bool HelmetDoubleJumps() const;
    bool InGame() const;
    bool OnTutorialTrack() const;
    bool ControllerGrounded() const;
    bool ControllerEnabled() const;
    bool TransitionFromHeight() const;
    bool RunPositionIs(int runPosition) const;
    float LaneX(int lane) const;
    // The starting lane at track position `atZ`, not moving sideways.
    void ResetTrackPosition(float atZ);
    int NumberOfTracks() const;
    engine::Vector3 TrackPosition(float px, float pz) const;
    void ApplyLean(float degrees);
    static void RecomputeInside(std::vector<engine::Ref<engine::Collider>>& set, bool& inside);

    // Authored names of the parts found under the character object.
    std::string _colliderName = "characterCollider";
    std::string _modelName = "model";
    std::string _helmetCrashName, _mysteryPowerupName, _turboHeadstartName;

    bool _initialized = false;
    bool _forwardBlocked = false;  // the last MoveForward gained almost nothing of the z it asked for
    float _pressedSeconds = 0;     // how long the runner has been pressed against an obstacle's face
    std::string _lastHitName;      // the obstacle being sorted, as lastHitTag is its tag
    std::vector<engine::Collider*> _ahead;  // what stands just ahead, kept to reuse its room
    engine::EventHandle _isInGameHandle = 0;
    engine::EventHandle _squeezeHandle = 0;
    engine::EventHandle _jumpFromWaterHandle = 0;
    engine::EventHandle _triggerEnterHandle = 0;
    engine::EventHandle _triggerExitHandle = 0;
    engine::EventHandle _landingMissionHandle = 0;
    engine::Ref<Game> _subscribedGame;
    engine::Ref<Helmet> _subscribedHelmet;
    engine::Ref<OnTriggerObject> _subscribedTrigger;
    engine::EventHandle _reviveHandle = 0;
    engine::Ref<Revive> _subscribedRevive;
};
