/*
 * Runs the ordinary on-foot state as a sequence that goes through one loop per frame: input and
 * movement first, then the camera, then the distance statistics. PlaceCamera works on a Blend that
 * lives as long as one Begin, and on transitionFromHeight and transitionFromPogostick, which say
 * whether the camera is still coming down from a height. Tunnel and stair calls only fill a curve
 * and note where it starts; the camera samples it on later frames. The landing event sets
 * currentRunPosition from the surface below, and the loop overwrites it with air.
 */
#include "game/run/Running.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/common/pMath.h"
#include "game/data/TasksManager.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/CharacterCamera.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/Tunnel.h"

ENGINE_REGISTER_COMPONENT(Running);

namespace {
const engine::Vector3 kUp(0, 1, 0);
// Distance covered forward during a lane change while IsTelehelm() holds. HandleSwipe divides it
// by the speed, so at 100 units per second the change takes 0.2 seconds.
constexpr float kTeleportLaneChangeLength = 20;
// Seconds of a lane change when the run stands still (the length at the usual 150 units per second).
constexpr float kStandstillLaneChangeTime = 0.2f;
// A running runner that gains no more than this along z in a frame is standing still; after
// kStuckSeconds of that it crashes.
constexpr float kProgressPerFrame = 0.01f;
constexpr float kStuckSeconds = 2.f;
}  // namespace

// What one run of the state remembers for its camera: the followers and the blend down from a
// height (after a flight or the pogo stick).
struct Running::Blend {
    bool withRoll = false;
    // Each latch stays set until the blend ends. Without it, a character rising again would fail
    // the distance test and the camera would snap back to its start height.
    bool rollCameraLatched = false;
    bool rollTargetLatched = false;
    float length = 0;
    float time = 0;
    engine::Vector3 startPosition{0};
    engine::Vector3 characterMinusCamera{0};
    engine::Vector3 cameraMinusTarget{0};
    SmoothDampVector3 offset;
    SmoothDampFloat x;
    SmoothDampFloat aim;
    SmoothDampFloat y;
};

Running* Running::Instance() { return engine::SceneInstance<Running>(); }

void Running::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "tunnelDelta", tunnelDelta);
    engine::JsonRead(data, "stairDeltaLength", stairDeltaLength);
    engine::JsonRead(data, "upstairDelta", upstairDelta);
    engine::JsonRead(data, "downstairDelta", downstairDelta);
    engine::JsonRead(data, "cameraOffset", cameraOffset);
    engine::JsonRead(data, "cameraOffsetSmoothDuration", cameraOffsetSmoothDuration);
    engine::JsonRead(data, "cameraAimOffset", cameraAimOffset);
    engine::JsonRead(data, "cameraFOV", cameraFOV);
    engine::JsonRead(data, "smoothCameraXDuration", smoothCameraXDuration);
    engine::JsonRead(data, "ySmoothDuration", ySmoothDuration);
    engine::JsonRead(data, "characterChangeTrackLength", characterChangeTrackLength);
    engine::JsonRead(data, "ySmoothDurationPogostick", ySmoothDurationPogostick);
    engine::JsonRead(data, "transitionTimeMax", transitionTimeMax);
    engine::JsonRead(data, "speedupTransitionTime", speedupTransitionTime);
    engine::JsonRead(data, "speedupTransitionTimeLow", speedupTransitionTimeLow);
    engine::JsonRead(data, "transitionTimeFlypack", transitionTimeFlypack);
    engine::JsonRead(data, "GrindedTrainsBufferSize", GrindedTrainsBufferSize);
}

void Running::Awake() {
    offsetDeltaCurve.Reserve(4);  // a tunnel's three keys, a stair's four
    game = Game::Instance();
    character = Character::Instance();
    characterCamera = CharacterCamera::Instance();
    characterController = Game::Charactercontroller();
    if (Character* c = character.get()) {
        characterRendering = c->characterRendering;
        // Both handlers capture this component, so their handles are kept for OnDestroy to remove.
        _stumbleHandle = c->OnStumble.Add([this](Character::StumbleType, Character::StumbleHorizontalHit,
                                                 Character::StumbleVerticalHit, const std::string&) {
            if (CharacterCamera* cam = characterCamera.get()) cam->Shake();
        });
        _landingHandle = c->OnLanding.Add([this](engine::Transform&) { UpdateGroundTag(); });
    }
}

void Running::OnDestroy() {
    if (Character* c = character.get()) {
        c->OnStumble.Remove(_stumbleHandle);
        c->OnLanding.Remove(_landingHandle);
    }
}

// ---------------------------------------------------------------------------------------------
// The state's frame

engine::Sequence Running::Begin() {
    // A previous run of this state may have ended on stairs or in mid-blend, so these are cleared
    // before the height tests below decide them afresh.
    inStair = false;
    tunnel = nullptr;
    transitionFromHeight = false;
    Blend blend;
    Character* c = character.get();
    CharacterCamera* cam = characterCamera.get();
    if (!c || !cam || !game) {
        co_await engine::NextFrame();
        co_return;
    }
    const float y = c->transform().position().y;
    // Both bounds are exclusive: a start at y = 100 blends over transitionTimeFlypack, while one
    // at y = 130 without the pogo flag gets no blend at all.
    if (y > 70 && y < 125) {
        blend.length = transitionTimeFlypack;
        transitionFromHeight = true;
    }
    // Comes second so that it overrides the length chosen above. With the pogo flag, y = 100 gives
    // transitionTimeMax and a roll-down, and y = 160 gives the same length without the roll-down.
    if (transitionFromPogostick) {
        blend.length = transitionTimeMax;
        transitionFromHeight = true;
        if (y < 155) blend.withRoll = true;
    }
    if (engine::CapsuleCollider* trigger = c->characterCollider.get()) trigger->SetEnabled(true);
    cam->SetEnabled(true);
    offsetDeltaCurve.Clear();  // keeps the keys' room
    c->lastGroundedY = y;
    // This push can change the character's height, which is why the position is read again below
    // instead of reusing y.
    if (engine::CharacterController* controller = characterController.get()) controller->Move(-kUp * 2.f);

    const engine::Vector3 characterPosition = c->transform().position();
    // The three values record the camera as the previous state left it; PlaceCamera starts its
    // blend from them. They have to be taken before the first PlaceCamera call moves the camera.
    blend.startPosition = cam->position;
    blend.characterMinusCamera = characterPosition - cam->position;
    blend.cameraMinusTarget = cam->position - cam->target;
    blend.offset = SmoothDampVector3(cameraOffset, cameraOffsetSmoothDuration);
    // Starting from the camera's own x avoids a sideways jump at the hand-over.
    blend.x = SmoothDampFloat(cam->position.x, smoothCameraXDuration);
    blend.aim = SmoothDampFloat(cameraAimOffset, cameraOffsetSmoothDuration);
    blend.y = SmoothDampFloat(characterPosition.y,
                              transitionFromHeight ? ySmoothDurationPogostick : ySmoothDuration);

    float stalledSeconds = 0;
    while (true) {
        // The handles are weak and their targets may go away between frames, so they are fetched
        // again after every wait. Losing either one ends the sequence.
        Game* g = game.get();
        c = character.get();
        if (!g || !c) co_return;
        const float dt = engine::Time::deltaTime();
        g->LayTrackChunks();
        // Has to precede HandleControls, because a swipe handled there works out its lane change
        // time from currentSpeed.
        g->currentSpeed = g->currentLevelSpeed;
        g->HandleControls();
        c->ApplyGravity();
        // Taken just before the move so that the stall guard sees only this frame's progress. At
        // 110 units per second and 60 frames per second that is about 1.8 units, far above
        // kProgressPerFrame.
        const float zBefore = c->z;
        c->MoveForward();
        if (c->CrashIfBlockedAhead()) {
            // A crash skips the rest of the frame, so the camera holds still and no distance is
            // counted.
            co_await engine::NextFrame();
            continue;
        }
        // The last guard: whatever holds the runner, a run never stands still for ever.
        if (c->z - zBefore > kProgressPerFrame || g->currentSpeed <= 0 || g->goingBackToCheckpoint)
            stalledSeconds = 0;
        else if ((stalledSeconds += dt) >= kStuckSeconds) {
            // The counter restarts after the crash, so a runner still held in place gets another
            // full kStuckSeconds before the next one.
            c->CrashStuck(stalledSeconds);
            stalledSeconds = 0;
            co_await engine::NextFrame();
            continue;
        }

        // Landing from the pogo stick with jumps left chains the next one. This does not wait for a
        // blend without roll-down: a pogo jump ends near the ground, so its hand-over always rolls down
        // and the granted jumps would never chain; the roll-down only shapes the camera.
        if (c->IsGrounded.Value() && transitionFromHeight) {
            if (g->springJumpsLeft >= 1) {
                --g->springJumpsLeft;
                // Game holds back a sequence set while the current one is being stepped, so a
                // state change made here takes effect after this step and the lines below still
                // run for this frame.
                g->StartSpringJump(true);
                if (!blend.withRoll) blend.length -= speedupTransitionTime * dt;
            } else if (!blend.withRoll) {
                blend.length -= 2 * speedupTransitionTime * dt;
            }
        }
        if (blend.withRoll) blend.length -= speedupTransitionTimeLow * dt;

        // Follows the movement so that the camera is built from this frame's character position.
        PlaceCamera(blend);

        c->CheckInAirJump();
        g->UpdateMeters();
        const engine::CharacterController* controller = characterController.get();
        // Only air is set here. The surface comes back through UpdateGroundTag on the landing
        // event, so a value set there stays until the controller leaves the ground.
        if (!controller || !controller->isGrounded()) currentRunPosition = RunPositions::air;
        CountDistance();
        co_await engine::NextFrame();
    }
}

void Running::PlaceCamera(Blend& blend) {
    Character* c = character.get();
    CharacterCamera* cam = characterCamera.get();
    if (!c || !cam) return;
    const float dt = engine::Time::deltaTime();
    const engine::CharacterController* controller = characterController.get();
    const bool controllerGrounded = controller && controller->isGrounded();
    const engine::Vector3 p = c->transform().position();

    // The camera follows falls below the last ground, but not ordinary jumps.
    if (c->IsJumpingHigher() && !transitionFromHeight) blend.y.target = (p.y + c->lastGroundedY) / 2;
    // This chain may replace the midpoint set above. In an ordinary jump no branch applies and the
    // target stays at the last ground. In a higher jump from ground at 0 with the character at 40,
    // the midpoint 20 stands, unless the runner is on stairs or still blending from a height.
    if ((inStair && !c->IsGrounded.Value()) || (c->IsJumpingHigher() && transitionFromHeight))
        blend.y.target = p.y;
    else if (controllerGrounded)
        blend.y.target = c->lastGroundedY;
    else if (p.y < c->lastGroundedY)
        blend.y.target = p.y;

    blend.offset.Update(dt);
    blend.x.Update(dt);
    blend.aim.Update(dt);
    blend.y.Update(dt);
    // The curve is indexed by distance from where the tunnel or stairs began: started at z = 500,
    // it is sampled at 30 when the character reaches z = 530.
    const engine::Vector3 d = offsetDeltaCurve.Evaluate(c->z - tunnelStartZ);
    // The camera moves sideways only three quarters as far as the character: a character at x = 20
    // gives a target of 15.
    blend.x.target = p.x * 0.75f;

    const engine::Vector3 followed(blend.x.value, blend.y.value, p.z);
    // On stairs the curve leaves the camera position alone and only the aim point takes half of
    // it. Elsewhere the position takes the full offset, so the view also tilts.
    engine::Vector3 position = followed + blend.offset.value + (inStair ? engine::Vector3(0) : d);
    engine::Vector3 target = followed + kUp * blend.aim.value + d * 0.5f;

    // Keeps the camera under the subway's upper limit. Position and target drop by the same
    // amount, which keeps the viewing angle: with a limit of 30, a camera at 36 aiming at 20
    // becomes 30 aiming at 14.
    if (c->IsInsideSubway() && !transitionFromHeight && position.y > c->subwayMaxY) {
        const float drop = c->subwayMaxY - position.y;
        position.y += drop;
        target.y += drop;
    }

    if (!transitionFromHeight) {
        cam->position = position;
        cam->target = target;
        return;
    }

    // Progress of the blend from 0 to 1: 0.5 seconds into a length of 2 gives 0.25. The length may
    // have been shortened to zero or below, which counts as finished and avoids the division.
    const float r = blend.length > 0 ? engine::Clamp01(blend.time / blend.length) : 1.f;
    if (!blend.withRoll) {
        if (game && game->springJumpsLeft == 0) transitionFromPogostick = false;
        // The blend begins at the height the camera had relative to the character at the
        // hand-over. If the character was at 100 and the camera at 130, a character now at 90
        // gives a starting height of 120.
        const float camY = pMath::SmoothStep(p.y - blend.characterMinusCamera.y, position.y, r);
        cam->position = engine::Vector3(position.x, camY, position.z);
        cam->target =
            engine::Vector3(target.x, engine::Lerp(camY - blend.cameraMinusTarget.y, target.y, r), target.z);
    } else {
        // Roll-down: hold the start height until the character has dropped far enough below it.
        float camY = blend.startPosition.y;
        // With a start height of 140 and cameraOffset.y of 30, the camera waits at 140 until the
        // character is down to 110, then stays 30 above it. The switch happens where both heights
        // meet, so there is no jump.
        if (blend.rollCameraLatched || camY - p.y >= cameraOffset.y) {
            blend.rollCameraLatched = true;
            camY = p.y + cameraOffset.y;
        }
        float targetY = blend.startPosition.y - blend.cameraMinusTarget.y;
        // The aim point has its own latch and distance, so it may start to drop earlier or later
        // than the camera.
        if (blend.rollTargetLatched || targetY - p.y >= cameraAimOffset) {
            blend.rollTargetLatched = true;
            targetY = p.y + cameraAimOffset;
        }
        cam->position = engine::Vector3(position.x, camY, position.z);
        cam->target = engine::Vector3(target.x, targetY, p.z);
    }

    // Touching down ends the blend, and the plain follow position replaces the blended one in this
    // same frame. The height follower is rebuilt at the character's height because the old one was
    // made with the longer-lived transition's ySmoothDurationPogostick.
    if (c->IsGrounded.Value() || (c->inAirJump && controllerGrounded)) {
        transitionFromHeight = false;
        transitionFromPogostick = false;
        blend.withRoll = false;
        blend.y = SmoothDampFloat(p.y, ySmoothDuration);
        cam->position = position;
        cam->target = target;
        c->ForceLeaveSubway();
    }
    // Advanced last, so the first frame of a blend with a positive length is drawn at progress 0.
    blend.time += dt;
}

void Running::CountDistance() {
    Game* g = game.get();
    Character* c = character.get();
    if (!g || !c || !g->stats) return;
    GameStats& s = *g->stats;
    // Distance is speed times frame time, not the measured change in z: 150 units per second over
    // 0.02 seconds adds 3.
    const float d = g->currentSpeed * engine::Time::deltaTime();
    if (currentRunPosition == RunPositions::air) {
        s.metersFly += d;
        return;
    }
    // On a surface the same distance is booked twice, once by lane and once by surface. Running 3
    // units along track 0 on a train adds 3 to metersRunLeftTrack and 3 to metersRunTrain.
    switch (c->trackIndex) {
        case 0: s.metersRunLeftTrack += d; break;
        case 1: s.metersRunCenterTrack += d; break;
        case 2: s.metersRunRightTrack += d; break;
        default: break;
    }
    switch (currentRunPosition) {
        case RunPositions::ground: s.metersRunGround += d; break;
        case RunPositions::station: s.metersRunStation += d; break;
        case RunPositions::train:
        case RunPositions::movingTrain: s.metersRunTrain += d; break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Gestures and crashes

void Running::HandleSwipe(SwipeDir swipeDir) {
    Character* c = character.get();
    if (!c) return;
    switch (swipeDir) {
        case SwipeDir::Up: c->Jump(); break;
        case SwipeDir::Down: c->Roll(); break;
        case SwipeDir::Left:
        case SwipeDir::Right: {
            const float length = c->IsTelehelm() ? kTeleportLaneChangeLength : characterChangeTrackLength;
            const float speed = game ? game->currentSpeed : 0.f;
            // A lane change spans a fixed forward distance, so it gets quicker as the run speeds
            // up: a length of 30 takes 0.3 seconds at 100 units per second and 0.15 at 200. The
            // fallback avoids dividing by a zero speed.
            const float duration = speed > 0 ? length / speed : kStandstillLaneChangeTime;
            c->ChangeTrack(swipeDir == SwipeDir::Left ? -1 : 1, duration);
            break;
        }
        default: break;
    }
}

// Adds the helmet only when the profile holds at least one and it is not already active, so a
// further double tap during its use does nothing. The amount is checked here but not reduced.
void Running::HandleDoubleTap() {
    Game* g = game.get();
    if (!g || !g->attachment) return;
    Helmet* helmet = g->attachment->Helmet();
    if (!helmet) return;
    if (PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet) < 1) return;
    if (g->attachment->IsActive(*helmet)) return;
    g->attachment->Add(*helmet);
}

// The flag decides only about the camera shake; Die() is called either way.
void Running::HandleCriticalHit(bool isShake) {
    if (isShake)
        if (CharacterCamera* cam = characterCamera.get()) cam->Shake();
    if (Game* g = game.get()) g->Die();
}

// ---------------------------------------------------------------------------------------------
// Ground

void Running::UpdateGroundTag() {
    Character* c = character.get();
    if (!c) return;
    engine::GameObject* root = c->characterRoot.get();
    // Cast from just above the root, so a root standing exactly on the surface still finds it.
    const engine::Vector3 origin =
        (root ? root->transform().position() : c->transform().position()) + kUp * 0.5f;
    engine::RaycastHit hit;
    // When nothing is hit, currentRunPosition keeps its old value, as it does for a tag not listed
    // below.
    if (!world().physics.RaycastDown(origin, std::numeric_limits<float>::infinity(), hit) || !hit.collider)
        return;
    const std::string& tag = hit.collider->tag();
    if (tag == "Ground") {
        currentRunPosition = RunPositions::ground;
        // Touching plain ground breaks the row of train landings. A station does not, so the count
        // carries on across it.
        TasksManager::Instance().RemoveProgressForThis(TaskTarget::LandOnTrainInRow);
    } else if (tag == "HitTrain") {
        currentRunPosition = RunPositions::train;
        LandedOnTrain(*hit.collider);
    } else if (tag == "HitMovingTrain") {
        currentRunPosition = RunPositions::movingTrain;
        LandedOnTrain(*hit.collider);
    } else if (tag == "Station") {
        currentRunPosition = RunPositions::station;
    }
}

void Running::LandedOnTrain(engine::Collider& train) {
    Character* c = character.get();
    const Helmet* helmet = c ? c->helmet.get() : nullptr;
    if (helmet && helmet->enabled() && helmet->isActive) {
        // Trains are compared by identity, so landing again on one still in the list does not
        // count twice. A handle whose train has gone yields null and matches nothing.
        const bool known =
            std::any_of(GrindedTrains.begin(), GrindedTrains.end(),
                        [&](const engine::Ref<engine::Collider>& r) { return r.get() == &train; });
        if (!known) {
            if (int(GrindedTrains.size()) > GrindedTrainsBufferSize) GrindedTrains.pop_front();
            GrindedTrains.emplace_back(&train);
            if (game && game->stats) game->stats->grindedTrains++;
        }
    }
    // Reported for every train landing, with or without the helmet and even for a train already in
    // the list.
    TasksManager::Instance().PlayerDidThis(TaskTarget::LandOnTrainInRow, 1, -1);
}

// ---------------------------------------------------------------------------------------------
// Tunnels and stairs

void Running::StartTunnel(float tunnelLength) {
    // The curve is sampled relative to this point, so it has to be renewed together with the keys.
    if (Character* c = character.get()) tunnelStartZ = c->z;
    offsetDeltaCurve.Clear();  // keeps the keys' room
    offsetDeltaCurve.AddKey(0, engine::Vector3(0), -kUp, -kUp);
    // The offset peaks halfway: with a length of 100 and a tunnelDelta of -10, the camera is 10
    // lower at 50 and back to normal at 100.
    offsetDeltaCurve.AddKey(tunnelLength / 2, kUp * tunnelDelta);
    offsetDeltaCurve.AddKey(tunnelLength, engine::Vector3(0), kUp * 0.001f, kUp * 0.001f);
}

void Running::StartUpstair(float stairLength, Tunnel* stairTunnel) {
    inStair = true;
    // Kept for the height queries below, which answer from this tunnel until the matching End call
    // clears it.
    tunnel = stairTunnel;
    if (Character* c = character.get()) tunnelStartZ = c->z;
    SetStairCurve(stairLength, upstairDelta, -kUp, kUp * 0.001f);
}

void Running::StartDownstair(float stairLength, Tunnel* stairTunnel) {
    inStair = true;
    tunnel = stairTunnel;
    if (Character* c = character.get()) tunnelStartZ = c->z;
    SetStairCurve(stairLength, downstairDelta, kUp, -kUp * 0.001f);
}

void Running::SetStairCurve(float stairLength, float delta, engine::Vector3 startSlope,
                            engine::Vector3 endSlope) {
    // The camera eases by `delta` over the first stairDeltaLength of the stairs and back over the
    // last, and is back at 0 where they end. Stairs shorter than two easings reach the delta halfway
    // (with the keys kept in order: out of order, the curve would end on the delta and hold the
    // camera low for the rest of the run).
    const float ease = std::clamp(stairDeltaLength, 0.f, std::max(stairLength, 0.f) / 2);
    offsetDeltaCurve.Clear();  // keeps the keys' room
    offsetDeltaCurve.AddKey(0, engine::Vector3(0), startSlope, startSlope);
    // The single key at zero remains, so the offset is zero.
    if (ease <= 0) return;  // no stairs to ease along
    offsetDeltaCurve.AddKey(ease, kUp * delta);
    // Skipped when both easings meet in the middle, which would put two keys at one place. With a
    // stairDeltaLength of 20, stairs of 100 get keys at 0, 20, 80 and 100, while stairs of 30 get
    // 0, 15 and 30.
    if (stairLength - ease > ease) offsetDeltaCurve.AddKey(stairLength - ease, kUp * delta);
    if (stairLength > ease) offsetDeltaCurve.AddKey(stairLength, engine::Vector3(0), endSlope, endSlope);
}

void Running::EndUpstair() {
    inStair = false;
    tunnel = nullptr;
}

void Running::EndDownstair() {
    inStair = false;
    tunnel = nullptr;
    // The camera aims for lastGroundedY while the controller is grounded, so without this it could
    // head back to a height from before the descent.
    if (Character* c = character.get()) c->lastGroundedY = c->transform().position().y;
}

float Running::GetStairYAtZ() const {
    const Character* c = character.get();
    return c ? GetStairYAtZ(c->z) : 0.f;
}

float Running::GetStairYAtZ(float z) const {
    const Tunnel* t = tunnel.get();
    // Zero also stands for "no stairs", so a caller cannot tell it from a real height of 0.
    if (!t) return 0.f;
    const engine::GameObject* start = t->start.get();
    // GetYFromZ takes a distance from the start of the stairs, not a world z: with the start
    // object at 400, z = 425 asks for 25. Without that object, startZ serves as the origin.
    return t->GetYFromZ(z - (start ? start->transform().position().z : t->startZ));
}

float Running::GetDeltaY(float deltaz) const {
    const Tunnel* t = tunnel.get();
    return t ? t->GetDeltaY(deltaz) : 0.f;
}
