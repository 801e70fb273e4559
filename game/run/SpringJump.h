#pragma once
// The pogo-stick movement state: one long authored arc over a fixed distance with rows of coins, a
// hang-time moment at the top and a mystery pickup at the landing. A down swipe ends the arc at once
// in a roll. The landing clean-up (coin rows released, landing group hidden) runs in the background and
// is cancelled by a new jump or by the menu stage, so it never clears what a later jump laid.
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
}
struct ActiveProp;
class Game;
class IPickup;

class SpringJump : public CharacterState {
    ENGINE_COMPONENT(SpringJump, CharacterState)
public:
    // A curve of the jump (0..1 -> 0..1).
    struct MovementCurve {
        engine::AnimationCurve curve;
    };
    struct pickupWeight {
        std::string pickupName;
        PropType type = PropType::_notset;
    };

    static SpringJump* Instance();
    SpringJump();

    // --- authored
    engine::Vector3 cameraOffset{0, 33, -33};
    float cameraAimOffset = 20;
    float jumpHeight = 95;
    float jumpDistance = 800;
    float characterChangeTrackLength = 60;
    PropType powerType = PropType::springJump;
    MovementCurve jumpCurve, cameraCurve, cameraAimFollowCurve;
    float smoothCameraXDuration = 0.05f;
    float fadeInPosition = 0.1f;
    float hangtimePosition = 0.5f;
    float finalJumpSpeed = 10;
    int rows = 5;
    int startRowPosition = 1;
    int endRowPosition = 1;
    std::string mysteryBoxTemplate = "Prefabs/Powerups/MysteryBox";
    std::vector<pickupWeight> weightList{{"Chest", PropType::chest},
                                         {"SuperShoes", PropType::supershoes},
                                         {"CoinMagnet", PropType::coinmagnet},
                                         {"DoubleMultiplier", PropType::doubleMultiplier}};

    // --- state
    bool isActive = false;
    std::shared_ptr<ActiveProp> Powerup;
    bool reachedHangtime = false;
    bool WillShowPickup() const { return willShowPickup; }
    void SetWillShowPickup(bool show) { willShowPickup = show; }

    // --- CharacterState
    engine::Sequence Begin() override;
    void HandleSwipe(SwipeDir dir) override;
    bool PauseActiveModifiers() const override { return true; }

    // A jetpack starts during the jump: the jump is over.
    void Stop();
    // Returns the jump's coin rows to the pool (the menu stage does this).
    void ReleaseCoins();

    engine::GameObject* LandingGroup() const { return mysteryBox.get(); }
    float EndZ() const { return endZ; }
    bool CleanupPending() const;

    engine::Event<> OnStart;
    engine::Event<> OnHangtime;
    engine::Event<> OnStop;

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    bool StartJump();
    void BuildWeightedList();
    void Fly();
    void EndSpring();
    void PlaceRows();
    void PlaceLandingPickup();
    void HandleOnStageMenu();
    void CancelCleanup();
    void RestoreControl();
    engine::Sequence LandingCleanup(float z);

    engine::Ref<engine::GameObject> mysteryBox;
    std::vector<engine::Ref<IPickup>> list;
    std::vector<engine::Ref<IPickup>> weightedList;
    bool willShowPickup = true;

    engine::Vector3 startPosition{0};
    float startZ = 0;
    float endZ = 0;
    bool ended = true;
    float speed = 0;
    engine::Vector3 rememberedCameraPosition{0};
    engine::Vector3 rememberedPositionToTarget{0};
    engine::Vector3 startCameraOffset{0};
    SmoothDampFloat cameraX;
    engine::SequenceHandle cleanupHandle = 0;
    engine::EventHandle stageMenuHandle = 0;
    engine::Ref<Game> subscribedGame;
};
