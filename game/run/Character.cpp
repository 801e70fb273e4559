#include "game/run/Character.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/Layers.h"
#include "game/common/myTween.h"
#include "game/common/pMath.h"
#include "game/data/TasksManager.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/SuperShoes.h"
#include "game/rewards/Revive.h"
#include "game/run/CharacterCamera.h"
#include "game/run/CharacterRendering.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/track/OnTriggerObject.h"
#include "game/track/PickupParticles.h"
#include "game/track/Track.h"

using engine::Vector3;

namespace {

constexpr int kKillSwitchFrames = 5;
constexpr float kStairPressSpeed = 250;
constexpr float kRollDropFromHeight = 250;
constexpr float kTelehelmLength = 17;
constexpr float kWaterJumpHeight = 60;

// Fallback lane geometry for a character without a track (tests of the character alone).
constexpr float kFallbackLaneSpacing = 20;
constexpr float kFallbackLeftX = -20;

// A per-lane duration that a tween can run: a speed of 0 upstream gives an infinite or NaN value.
float SafeDuration(float duration) {
    if (!std::isfinite(duration) || duration < 0) return 0;
    return duration;
}

}  // namespace

Character* Character::Instance() { return engine::SceneInstance<Character>(); }

Character::Character() {
    glideVerticalSpeed.AddKey(0, 0, 1, 1);
    glideVerticalSpeed.AddKey(1, 1, 1, 1);
    // Eases out into the apex: fast off the ground, level at the top.
    superSneakersJumpCurve.AddKey(0, 0, 2, 2);
    superSneakersJumpCurve.AddKey(1, 1, 0, 0);
}

Character::~Character() = default;

void Character::Load(const nlohmann::json& d) {
    using engine::JsonRead;
    JsonRead(d, "characterAngle", characterAngle);
    JsonRead(d, "ColliderTrackWidth", ColliderTrackWidth);
    JsonRead(d, "gravity", gravity);
    JsonRead(d, "jumpHeightNormal", jumpHeightNormal);
    JsonRead(d, "jumpHeightSuperShoes", jumpHeightSuperShoes);
    JsonRead(d, "verticalFallSpeedLimit", verticalFallSpeedLimit);
    JsonRead(d, "stumbleCornerTolerance", stumbleCornerTolerance);
    JsonRead(d, "stumbleDecayTime", stumbleDecayTime);
    JsonRead(d, "gliderGravity", gliderGravity);
    JsonRead(d, "glideTime", glideTime);
    JsonRead(d, "superShoesJumpApexRatio", superShoesJumpApexRatio);
    JsonRead(d, "initialTrackIndex", initialTrackIndex);
    JsonRead(d, "trainJumpSampleLength", trainJumpSampleLength);
    JsonRead(d, "verticalSpeed_jumpTolerance", verticalSpeed_jumpTolerance);
    engine::JsonReadCurve(d, "glideVerticalSpeed", glideVerticalSpeed);
    engine::JsonReadCurve(d, "superSneakersJumpCurve", superSneakersJumpCurve);
    JsonRead(d, "characterCollider", _colliderName);
    JsonRead(d, "characterModel", _modelName);
    JsonRead(d, "helmetCrashParticleSystem", _helmetCrashName);
    JsonRead(d, "mysteryPowerupParticleSystem", _mysteryPowerupName);
    JsonRead(d, "TurboHeadstartParticleSystem", _turboHeadstartName);
    jumpHeight = jumpHeightNormal;
    originaljumpHeightSuperSneakers = jumpHeightSuperShoes;
}

void Character::Awake() {
    originaljumpHeightSuperSneakers = jumpHeightSuperShoes;
    // What stands just ahead, and the underpasses and subways it is inside: room taken once.
    _ahead.reserve(32);
    subwayColliders.reserve(8);
    underpassColliders.reserve(8);
    _lastHitName.reserve(64);
}

void Character::Start() { Initialize(); }

void Character::Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::GameObject& self = gameObject();

    layers = &Layers::Instance();
    game = Game::Instance();
    track = Track::Instance();
    characterController = self.GetComponent<engine::CharacterController>();
    if (!characterController) characterController = Game::Charactercontroller();
    helmet = Helmet::Instance();
    running = Running::Instance();

    if (Game* g = game.get()) {
        _isInGameHandle = g->IsInGame.OnChange.Add([this](bool v) { DelegateIsInGame(v); });
        _subscribedGame = g;
    }
    _squeezeHandle = squeezeCollider.OnChange.Add([this](bool v) { DelegateSqueeze(v); });
    if (Helmet* h = helmet.get()) {
        _jumpFromWaterHandle = h->OnJumpFromWater.Add([this] { JumpFromWater(); });
        _subscribedHelmet = h;
    }
    revive = Revive::Instance();
    if (Revive* r = revive.get()) {
        _reviveHandle = r->OnRevive.Add([this] { HandleRevive(); });
        _subscribedRevive = r;
    }

    characterRendering = self.GetComponentInChildren<CharacterRendering>(true);
    if (CharacterRendering* r = characterRendering.get()) r->Initialize();

    if (engine::GameObject* model = self.FindChild(_modelName)) {
        characterModel = model;
        characterRoot = model;
    }
    superShoes = SuperShoes::Instance();
    characterCamera = CharacterCamera::Instance();
    guard = FollowingGuard::Instance();
    CharacterPickupParticleSystem = self.GetComponentInChildren<PickupParticles>(true);
    auto findParticles = [&](const std::string& name) -> engine::ParticleSystem* {
        if (name.empty()) return nullptr;
        engine::GameObject* g = self.FindChild(name);
        return g ? g->GetComponent<engine::ParticleSystem>() : nullptr;
    };
    helmetCrashParticleSystem = findParticles(_helmetCrashName);
    mysteryPowerupParticleSystem = findParticles(_mysteryPowerupName);
    TurboHeadstartParticleSystem = findParticles(_turboHeadstartName);

    if (!characterCollider) {
        if (engine::GameObject* child = self.FindChild(_colliderName))
            characterCollider = child->GetComponent<engine::CapsuleCollider>();
    }
    if (engine::CapsuleCollider* capsule = characterCollider.get()) {
        OnTriggerObject* relay = capsule->GetComponent<OnTriggerObject>();
        if (!relay) relay = &capsule->gameObject().AddComponent<OnTriggerObject>();
        characterColliderTrigger = relay;
        _triggerEnterHandle =
            relay->OnEnter.Add([this](engine::Collider& c) { OnCharacterColliderEnter(c); });
        _triggerExitHandle = relay->OnExit.Add([this](engine::Collider& c) { OnCharacterColliderExit(c); });
        _subscribedTrigger = relay;
        characterColliderCenter = capsule->center;
        characterColliderHeight = capsule->height;
    } else {
        engine::Log::Error("Character has no trigger capsule \"" + _colliderName +
                           "\": contacts are not handled");
    }
    if (engine::CharacterController* cc = characterController.get()) {
        characterControllerCenter = cc->center;
        characterControllerHeight = cc->height;
    } else {
        engine::Log::Error("Character has no character controller: it cannot move");
    }
    // The missions' ground-contact handler: a service of the world, so it outlives the character.
    _landingMissionHandle =
        OnLanding.Add([](engine::Transform& t) { TasksManager::Instance().OnChangeIsCharacterOnGround(t); });
    originaljumpHeightSuperSneakers = jumpHeightSuperShoes;
}

void Character::OnDestroy() {
    if (Revive* r = _subscribedRevive.get()) r->OnRevive.Remove(_reviveHandle);
    if (Game* g = _subscribedGame.get()) g->IsInGame.OnChange.Remove(_isInGameHandle);
    if (Helmet* h = _subscribedHelmet.get()) h->OnJumpFromWater.Remove(_jumpFromWaterHandle);
    if (OnTriggerObject* t = _subscribedTrigger.get()) {
        t->OnEnter.Remove(_triggerEnterHandle);
        t->OnExit.Remove(_triggerExitHandle);
    }
    squeezeCollider.OnChange.Remove(_squeezeHandle);
}

// ---- queries

bool Character::isStairing() const { return running && running->inStair; }

bool Character::IsAboveGround() const { return transform().position().y > 20; }

bool Character::HelmetActive() const { return helmet && helmet->isActive; }

bool Character::IsJumpingHigher() const { return isJumpingHigher || (HelmetActive() && helmet->IsJumper()); }

bool Character::CanGlide() const { return canGlide || (HelmetActive() && helmet->IsGlider()); }

bool Character::IsVTol() const { return isVTol || (HelmetActive() && helmet->IsVTol()); }

bool Character::IsTelehelm() const { return isTelehelm || (HelmetActive() && helmet->IsTeleporter()); }

bool Character::HelmetTeleports() const { return IsTelehelm(); }

bool Character::HelmetGlides() const { return CanGlide(); }

bool Character::HelmetDoubleJumps() const { return HelmetActive() && helmet->IsDoubleJump(); }

bool Character::InGame() const { return game && game->IsInGame.Value(); }

bool Character::OnTutorialTrack() const { return track && track->IsRunningOnTutorialTrack; }

bool Character::ControllerGrounded() const {
    return characterController && characterController->isGrounded();
}

bool Character::ControllerEnabled() const { return characterController && characterController->enabled(); }

bool Character::TransitionFromHeight() const { return running && running->transitionFromHeight; }

bool Character::RunPositionIs(int runPosition) const {
    return running && int(running->currentRunPosition) == runPosition;
}

float Character::LaneX(int lane) const {
    return track ? track->GetTrackX(lane) : float(lane) * kFallbackLaneSpacing;
}

int Character::NumberOfTracks() const { return track ? track->numberOfTracks : 3; }

Vector3 Character::TrackPosition(float px, float pz) const {
    return track ? track->GetPosition(px, pz) : Vector3(kFallbackLeftX + px, 0, pz);
}

float Character::GetTrackX() const { return TrackPosition(LaneX(trackIndex), 0).x; }

float Character::CalculateJumpVerticalSpeed(float height) const {
    return std::sqrt(std::max(0.f, 2 * height * gravity));
}

float Character::JumpLength(float speed, float height) const {
    if (gravity <= 0) return 0;
    return 2 * speed * CalculateJumpVerticalSpeed(height) / gravity;
}

void Character::ApplyLean(float degrees) {
    characterRotation = degrees;
    if (engine::GameObject* root = characterRoot.get())
        root->transform().SetLocalEulerAngles(Vector3(0, degrees, 0));
}

// ---- run control

void Character::ResetTrackPosition(float atZ) {
    trackIndex = trackIndexTarget = initialTrackIndex;
    x = LaneX(trackIndex);
    trackIndexPosition = float(trackIndex);
    z = atZ;
    trackMovement = trackMovementNext = 0;
}

void Character::StandOnMenuStage(const engine::Vector3& spot) {
    ResetTrackPosition(spot.z);
    x = spot.x;
    verticalSpeed = 0;
    lastGroundedY = 0;
    transform().SetPosition(spot);
    if (FollowingGuard* g = guard.get()) g->StandBy();
}

void Character::Restart() {
    ResetTrackPosition(0);
    ApplyLean(0);

    squeezeCollider.Clear();

    transform().SetPosition(TrackPosition(x, z) + Vector3(0, 5, 0));
    if (ControllerEnabled()) characterController->Move(Vector3(0, -5, 0));

    verticalSpeed = 0;
    superShoesJump.reset();
    jumpHeight = jumpHeightNormal;
    inAirJump = isJumping = isRolling = false;
    // A run that ended mid-fall would otherwise start falling.
    isFalling = false;
    doubleJumpUsed = false;
    IsGrounded = false;
    lastGroundedY = 0;

    if (FollowingGuard* g = guard.get()) g->Restart(true);
    StartStumble();

    startedJumpFromGround = false;
    sameLaneTimeStamp = engine::Time::time();
    subwayColliders.clear();
    underpassColliders.clear();
    isInsideSubway = false;
    // The underpass set was emptied, so no exit will ever clear this flag: without this the new run
    // could never jump.
    isInsideUnderpass = false;
    lastZ = z;
    killSwitchUpdates = kKillSwitchFrames;
}

void Character::Update() {
    const Vector3 p = transform().position();
    if (p.y < 0) transform().SetPosition(Vector3(p.x, 0, p.z));

    if (z == lastZ) {
        if (killSwitchUpdates > 0)
            --killSwitchUpdates;
        else if (IsTelehelm() && game && !game->isPaused())
            game->Die();
    } else {
        killSwitchUpdates = kKillSwitchFrames;
    }
    lastZ = z;
}

void Character::MoveForward() {
    const float dt = engine::Time::deltaTime();
    const Vector3 p = transform().position();
    Vector3 v(0, verticalSpeed * dt, 0);

    const float speed = game ? game->currentSpeed : 0.f;
    const float zNext = z + speed * dt;
    const Vector3 target = TrackPosition(x, zNext);

    if (superShoesJump) {
        const SuperShoesJump& j = *superShoesJump;
        if (z < j.z_end) {
            const float u = j.z_length > 0 ? (zNext - j.z_start) / j.z_length : 1.f;
            const float h = j.y_start + superSneakersJumpCurve.Evaluate(u) * jumpHeightSuperShoes;
            v = Vector3(0, h - p.y, 0);
        } else {
            superShoesJump.reset();
            verticalSpeed = 0;
            v = Vector3(0);
        }
    }
    if (isStairing() && !isJumping) v = Vector3(0, -kStairPressSpeed * dt, 0);

    const Vector3 d = target - Vector3(p.x, 0, p.z);
    int flags = 0;
    if (ControllerEnabled())
        flags = characterController->Move(v + d);
    else
        transform().SetPosition(p + d);

    const float zBefore = z;
    z = transform().position().z;
    _forwardBlocked = (flags & engine::CharacterController::Sides) && d.z > 0 && z - zBefore < 0.1f * d.z;
    if (ControllerGrounded()) lastGroundedY = p.y;
    // Pressed against a solid, the high jump would never reach its end along z and the runner would
    // hang on the curve: it ends here and gravity takes over.
    if (superShoesJump && speed > 0 && z - zBefore < 0.5f * speed * dt) {
        superShoesJump.reset();
        verticalSpeed = 0;
    }
}

void Character::ApplyGravity() {
    const float dt = engine::Time::deltaTime();
    const bool grounded = ControllerGrounded();

    if (verticalSpeed < 0 && grounded) {
        if (startedJumpFromGround && trainJump && RunPositionIs(int(Running::RunPositions::ground)))
            OnJumpOverTrain.Invoke();
        if (!RunPositionIs(int(Running::RunPositions::air))) startedJumpFromGround = false;
        verticalSpeed = 0;
        IsGrounded = true;
        doubleJumpUsed = false;
        if (isJumping || isFalling) {
            isJumping = false;
            isFalling = false;
            OnLanding.Invoke(transform());
        }
    } else if (startedJumpFromGround && z > trainJumpSampleZ) {
        engine::RaycastHit hit;
        if (world().physics.RaycastDown(transform().position(), std::numeric_limits<float>::infinity(),
                                        hit) &&
            hit.collider) {
            const std::string& tag = hit.collider->tag();
            if (tag == "HitMovingTrain" || tag == "HitTrain") trainJump = true;
        }
        trainJumpSampleZ += trainJumpSampleLength;
    }

    if (!isFalling) {
        verticalSpeed -= gravity * dt;
    } else if (CanGlide()) {
        if (glideTimeLeft < glideTime) {
            verticalSpeed = gliderGravity * glideVerticalSpeed.Evaluate(glideTimeLeft / glideTime);
            glideTimeLeft += dt;
        } else {
            verticalSpeed -= gliderGravity * dt;
        }
    } else if (IsVTol()) {
        if (glideTimeLeft < glideTime) {
            verticalSpeed = 0;
            glideTimeLeft += dt;
        } else {
            if (!vTolEnded) {
                vTolEnded = true;
                OnVTolEnd.Invoke();
            }
            verticalSpeed -= gravity * dt;
        }
    } else {
        verticalSpeed -= gravity * dt;
    }

    if (!grounded && !isFalling && verticalSpeed < verticalFallSpeedLimit && !isRolling && !isStairing()) {
        isFalling = true;
        OnHangtime.Invoke();
        IsGrounded = false;
    }
}

void Character::CheckInAirJump() {
    if (ControllerGrounded() && inAirJump) {
        Jump();
        inAirJump = false;
    }
}

void Character::MoveWithGravity() {
    if (!ControllerEnabled()) return;
    verticalSpeed = std::min(verticalSpeed - gravity * engine::Time::deltaTime(), 0.f);
    characterController->Move(Vector3(0, verticalSpeed * engine::Time::deltaTime(), 0));
}

// ---- moves

void Character::Jump() {
    if (isInsideUnderpass) return;
    const bool justLeftGround =
        !isJumping && verticalSpeed_jumpTolerance < verticalSpeed && verticalSpeed <= 0;

    if (!ControllerGrounded()) {
        // In the air only the late jump (just ran off an edge), the helmet's one extra jump and the
        // stored jump apply; a rising runner does not jump again.
        if (justLeftGround && !TransitionFromHeight()) {
        } else if (HelmetDoubleJumps() && !doubleJumpUsed) {
            doubleJumpUsed = true;
        } else {
            if (verticalSpeed < 0) inAirJump = true;
            return;
        }
    } else {
        doubleJumpUsed = false;
    }

    glideTimeLeft = 0;
    vTolEnded = false;
    isJumping = true;
    isFalling = false;
    IsGrounded = false;
    OnJump.Invoke();

    if (IsJumpingHigher()) {
        jumpHeightSuperShoes = originaljumpHeightSuperSneakers;
        const float speed = game ? game->currentSpeed : 0.f;
        const float rise =
            gravity > 0 ? (2 * speed * std::sqrt(2 * originaljumpHeightSuperSneakers * gravity) / gravity) *
                              superShoesJumpApexRatio
                        : 0.f;
        const Vector3 p = transform().position();
        superShoesJump = SuperShoesJump{p.z, rise, p.z + rise, p.y};
        verticalSpeed = 0;
    } else {
        verticalSpeed = CalculateJumpVerticalSpeed(jumpHeight);
    }

    if (RunPositionIs(int(Running::RunPositions::ground))) {
        startedJumpFromGround = true;
        trainJump = false;
        trainJumpSampleZ = z + trainJumpSampleLength;
    }
}

void Character::JumpFromWater() {
    isJumping = true;
    isFalling = false;
    verticalSpeed = CalculateJumpVerticalSpeed(kWaterJumpHeight);
}

void Character::Roll() {
    if (isRolling) return;
    glideTimeLeft = glideTime;
    superShoesJump.reset();
    squeezeCollider.Add(this);
    verticalSpeed = TransitionFromHeight() ? -kRollDropFromHeight : -CalculateJumpVerticalSpeed(jumpHeight);
    isRolling = true;
    OnRoll.Invoke();
}

void Character::EndRoll() {
    if (ControllerEnabled()) characterController->Move(Vector3(0, 2, 0));
    squeezeCollider.Remove(this);
    if (ControllerEnabled()) characterController->Move(Vector3(0, -2, 0));
    isRolling = false;
}

void Character::DelegateSqueeze(bool squeeze) {
    engine::CharacterController* cc = characterController.get();
    engine::CapsuleCollider* capsule = characterCollider.get();
    if (squeeze) {
        if (cc) {
            cc->height = 4;
            cc->center = Vector3(0, 2, characterControllerCenter.z);
        }
        if (capsule) {
            capsule->height = 4;
            capsule->center = Vector3(0, 4, characterColliderCenter.z);
        }
    } else {
        if (cc) {
            cc->height = characterControllerHeight;
            cc->center = characterControllerCenter;
        }
        if (capsule) {
            capsule->height = characterColliderHeight;
            capsule->center = characterColliderCenter;
        }
    }
}

// ---- lane changes

void Character::ChangeTrack(int movement, float duration) {
    TasksManager& tasks = TasksManager::Instance();
    tasks.PlayerDidThis(TaskTarget::StayInOneLane, int(engine::Time::time() - sameLaneTimeStamp), -1);
    tasks.RemoveProgressForThis(TaskTarget::StayInOneLane);
    sameLaneTimeStamp = engine::Time::time();

    if (trackMovement == movement) {
        trackMovementNext = movement;
        return;
    }
    ForceChangeTrack(movement, duration);
    if (IsTelehelm() && !(game && (game->IsInSpringJumpMode() || game->IsInFlypackMode())))
        StartSequence(Telehelm(Vector3(movement < 0 ? -20.f : 20.f, 0, 1)));
}

void Character::ForceChangeTrack(int movement, float duration) {
    StopAllSequences();
    StartSequence(ChangeTrackSequence(movement, duration));
}

engine::Sequence Character::ChangeTrackSequence(int movement, float duration) {
    trackMovement = movement;
    trackMovementNext = 0;
    const int n = trackIndexTarget + movement;
    if (n < 0) {
        HandleStumble(StumbleType::Side, StumbleHorizontalHit::Left, StumbleVerticalHit::Middle, "side");
        co_return;
    }
    if (n >= NumberOfTracks()) {
        HandleStumble(StumbleType::Side, StumbleHorizontalHit::Right, StumbleVerticalHit::Middle, "side");
        co_return;
    }
    OnChangeTrack.Invoke(movement >= 0 ? OnChangeTrackDirection::Right : OnChangeTrackDirection::Left);

    const int oldTarget = trackIndexTarget;
    trackIndexTarget = n;
    // Kept in this sequence's frame, which outlives the tween: the tween's callback holds only two
    // pointers, small enough to need no heap of its own at every lane change.
    struct Move {
        float startPosition, endPosition, startX, endX, startRotation, direction;
    } const move{trackIndexPosition, float(n),          x,
                 LaneX(n),           characterRotation, engine::Sign(float(n - oldTarget))};
    const float time = std::fabs(move.endPosition - move.startPosition) * SafeDuration(duration);

    // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
    engine::Sequence tween = myTween::To(time, [this, m = &move](float t) {
        trackIndexPosition = engine::Lerp(m->startPosition, m->endPosition, t);
        x = engine::Lerp(m->startX, m->endX, t);
        ApplyLean(pMath::Bell(t) * m->direction * characterAngle + engine::Lerp(m->startRotation, 0.f, t));
    });
    co_await tween;

    trackIndex = n;
    trackMovement = 0;
    if (trackMovementNext != 0) StartSequence(ChangeTrackSequence(trackMovementNext, duration));
}

engine::Sequence Character::Telehelm(Vector3 offset) {
    const float speed = game ? game->currentSpeed : 0.f;
    const float duration = speed > 0 ? kTelehelmLength / speed : 0.f;
    OnTelehelmStart.Invoke(duration, offset);
    co_await engine::WaitSeconds(duration);
    OnTelehelmEnd.Invoke(duration, game ? game->currentSpeed : 0.f);
}

// ---- checkpoint (tutorial)

void Character::SetBackToCheckPoint(float zoomTime) {
    const float targetZ = track ? track->GetLastCheckPoint(z) : z;
    trackIndex = trackIndexTarget = initialTrackIndex;
    trackIndexPosition = float(initialTrackIndex);
    trackMovement = trackMovementNext = 0;
    // A lane change still running would fight the move for `x`.
    StopAllSequences();
    StartSequence(MoveToCheckPoint(LaneX(initialTrackIndex), targetZ, zoomTime));
}

engine::Sequence Character::MoveToCheckPoint(float targetX, float targetZ, float zoomTime) {
    if (Game* g = game.get()) g->ChangeState(nullptr);
    stopColliding = true;
    if (engine::CharacterController* cc = characterController.get()) cc->SetEnabled(false);
    OnTutorialMoveBackToCheckPoint.Invoke(zoomTime);

    const float startX = x;
    const float startZ = z;
    // Not inside the co_await: GCC 12 destroys a lambda temporary there twice.
    engine::Sequence tween = myTween::To(SafeDuration(zoomTime), [=, this](float t) {
        const float s = pMath::SmoothStep(0, 1, t);
        x = engine::LerpUnclamped(startX, targetX, s);
        z = engine::LerpUnclamped(startZ, targetZ, s);
    });
    co_await tween;

    if (engine::CharacterController* cc = characterController.get()) cc->SetEnabled(true);
    OnTutorialStartFromCheckPoint.Invoke();
    stopColliding = false;
    if (Game* g = game.get()) g->ChangeState(running.get());
}

void Character::ForceLeaveSubway() {
    subwayColliders.clear();
    isInsideSubway = false;
}

void Character::DelegateIsInGame(bool isInGame) {
    if (isInGame) return;
    StopAllSequences();
    if (engine::CharacterController* cc = characterController.get()) cc->SetEnabled(true);
    stopColliding = false;
}

ENGINE_REGISTER_COMPONENT(Character);
