#pragma once
// The jetpack movement state, which also carries the bought headstart. The character rises to a fixed
// height, flies straight ahead over specially laid track past a trail of coins, and is dropped just
// before the landing piece, wherever the track put it. A headstart flies faster and longer (from the
// player's upgrades) and can be extended twice in flight (turbo headstarts); three pickups wait at its
// landing. The other power-ups' timers stand still while it runs.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/PropType.h"
#include "game/common/SmoothDamp.h"
#include "game/run/CharacterState.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
struct ActiveProp;
class Game;
class IPickup;

class Flypack : public CharacterState {
    ENGINE_COMPONENT(Flypack, CharacterState)
public:
    static Flypack* Instance();
    Flypack();

    // --- authored
    engine::Vector3 cameraOffset{0, 33, -33};
    float smoothCameraXDuration = 0.05f;
    float cameraAimOffset = 20;
    float speedup = 2;
    float flyHeight = 95;
    float hitCeilingZPosition = 10;
    std::string ceilingBrickExpolsion;  // effect object name under the scene root, or empty
    float coinOffset = 200;
    float flyAheadDuration = 1.5f;
    float stopBeforeLandingChunkDistance = 50;
    float stopBeforeLandingChunkDistance1 = 50;
    float stopBeforeLandingChunkDistance2 = 50;
    float characterChangeTrackLength = 60;
    engine::AnimationCurve flyAhead;
    float megaHeadstartFOV = 10;
    float trasitionTime = 1;
    float changeHeightSpeed = 50;
    float TurboHeadstart1FlyHeight = 105;
    float TurboHeadstart2FlyHeight = 120;
    std::string TurboHeadstartPickupTemplate = "Prefabs/Powerups/TurboHeadstartPickups";
    // The shortest headstart cruise that is flown; a shorter one is refused.
    float minimumHeadstartCruise = 0.1f;

    // --- this flight
    bool isActive = false;
    bool headStart = false;
    PropType powerType = PropType::flypack;
    std::shared_ptr<ActiveProp> Powerup;

    // --- CharacterState
    engine::Sequence Begin() override;
    void HandleSwipe(SwipeDir dir) override;
    bool PauseActiveModifiers() const override { return true; }

    // The track laid a landing piece at z: in a headstart, the three landing groups are shown there.
    void PlacePickups(float z);
    void ResetTurboHeadstart();
    void ActivateLongHeadstart();
    // Returns the flight's coin trail to the pool (the menu stage does this).
    void ReleaseCoins();

    float LandingTime() const { return landingTime; }
    float LandingZ() const { return landingZ; }
    int TurboHeadstart() const { return turboHeadstart; }
    bool CanActivateLongHeadstart() const { return canActivateLongHeadstart; }
    float FlypackSpeed() const { return flypackSpeed; }
    float ExtendedFlyDuration() const { return extendedFlyDuration; }
    float FlypackDistance() const { return flypackDistance; }
    const std::array<engine::Ref<engine::GameObject>, 3>& TurboHeadstartPickups() const {
        return turboHeadstartPickups;
    }

    // Turbo flags, shared with the run controller's headstart button.
    int turboHeadstart = 0;
    bool activateTurboHeadstart = false;
    bool deactivateTurboHeadstart = false;
    bool canActivateLongHeadstart = false;

    engine::Event<bool> OnStart;
    engine::Event<> OnStop;
    engine::Event<> OnFlyAheadStart;
    engine::Event<float> OnFlyAheadUpdate;
    engine::Event<> OnActivateTurboHeadstart;
    engine::Event<> OnDeactivateTurboHeadstart;
    engine::Event<> OnHidTurboHeadstartButtons;

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    bool StartFlight();
    void Rise(float ratio);
    void Cruise(float ratio);
    void ExtendHeadstart();
    void Land();
    void PlaceAt(float height);
    void CheckCeiling();
    void RevertFOV();
    // Blends the camera's field of view to baseTarget / aspect over trasitionTime; with
    // onlyInFlightStates, outside the running and jetpack states it snaps to the running value.
    void BlendFOV(float baseTarget, bool onlyInFlightStates);
    engine::Sequence FOVBlend(float baseTarget, bool onlyInFlightStates);
    void HandleOnStageMenuSequence();
    float FlyHeightForTurbo() const;
    void Abort();

    std::array<engine::Ref<engine::GameObject>, 3> turboHeadstartPickups;
    std::array<std::vector<engine::Ref<IPickup>>, 3> pickupLists;

    float flypackSpeed = 0;
    float flyAheadDistance = 0;
    float flypackDistance = 0;
    float extendedFlyDuration = 0;
    float headStartSpeed = 0;
    float headStartTopSpeed = 0;
    float headStartDistance = 0;
    float startTime = 0;
    float landingTime = 0;
    float landingZ = 0;
    float newflyHeight = 0;
    float currentHeadstartTime = 0;

    engine::Vector3 startCameraOffset{0};
    float startAimOffset = 0;
    float startY = 0;
    engine::Vector3 rememberedCameraPosition{0};
    engine::Vector3 rememberedCameraTarget{0};
    SmoothDampFloat cameraX;
    bool brokeCeiling = false;
    engine::EventHandle stageMenuHandle = 0;
    engine::Ref<Game> subscribedGame;
    engine::SequenceHandle fovBlend = 0;
};
