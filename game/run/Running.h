#pragma once
// The normal movement state: the state of a run on foot. Its sequence is the heart of each running
// frame — lay track ahead, take the level speed, read the controls, apply gravity and forward motion,
// classify the ground, place the follow camera — and it answers swipes with lane changes, jumps and
// rolls, a double tap with the helmet and a critical hit with a shake and the crash. Tunnel volumes
// call it to dip the camera, stairs to lift or lower it, and after a flight or the pogo stick it
// blends the camera down from the height the character came from.
#include <deque>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/common/Curve.h"
#include "game/common/SmoothDamp.h"
#include "game/run/CharacterState.h"
#include "game/run/SwipeDir.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

class Character;
class CharacterCamera;
class CharacterRendering;
class Game;
class Tunnel;

class Running : public CharacterState {
    ENGINE_COMPONENT(Running, CharacterState)
public:
    enum class RunPositions { ground = 0, station = 1, train = 2, movingTrain = 3, air = 4 };

    static Running* Instance();

    float tunnelDelta = -20;
    float stairDeltaLength = 66;
    float upstairDelta = -20;
    float downstairDelta = 20;
    engine::Vector3 cameraOffset{0, 33, -33};
    float cameraOffsetSmoothDuration = 0.5f;
    float cameraAimOffset = 20;
    float cameraFOV = 60;
    float smoothCameraXDuration = 0.05f;
    float ySmoothDuration = 0.1f;
    float characterChangeTrackLength = 30;
    float ySmoothDurationPogostick = 0.1f;
    float transitionTimeMax = 1.0f;
    float speedupTransitionTime = 5;
    float speedupTransitionTimeLow = 10;
    float transitionTimeFlypack = 1.0f;
    bool transitionFromHeight = false;
    bool transitionFromPogostick = false;
    RunPositions currentRunPosition = RunPositions::ground;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<Game> game;
    bool inStair = false;
    engine::Ref<Tunnel> tunnel;
    std::deque<engine::Ref<engine::Collider>> GrindedTrains;
    int GrindedTrainsBufferSize = 5;
    Curve offsetDeltaCurve;
    float tunnelStartZ = 0;

    engine::Sequence Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
    void HandleDoubleTap() override;
    void HandleCriticalHit(bool isShake) override;

    // Called by tunnel and stair volumes; lengths are z distances from the character's z at the call.
    void StartTunnel(float tunnelLength);
    void EndTunnel() {}
    void StartUpstair(float stairLength, Tunnel* stairTunnel);
    void EndUpstair();
    void StartDownstair(float stairLength, Tunnel* stairTunnel);
    void EndDownstair();
    // The camera's height offset along stairs of this length (see StartUpstair, StartDownstair).
    void SetStairCurve(float stairLength, float delta, engine::Vector3 startSlope, engine::Vector3 endSlope);
    // Height of the stairs under the character (or at z); 0 without a stair volume.
    float GetStairYAtZ() const;
    float GetStairYAtZ(float z) const;
    float GetDeltaY(float deltaz) const;

    // Classifies what the character landed on by a ray straight down (on every landing).
    void UpdateGroundTag();
    // Counts a landing on a train roof (grinded with the helmet, once per distinct train).
    void LandedOnTrain(engine::Collider& train);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    struct Blend;
    void PlaceCamera(Blend& blend);
    void CountDistance();

    engine::EventHandle _stumbleHandle = 0;
    engine::EventHandle _landingHandle = 0;
};
