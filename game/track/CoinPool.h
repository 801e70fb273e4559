#pragma once
// The one shared store of coins in a scene. Emitters borrow coins when their piece is laid and
// return them when it is taken back; new coins are made only when none is idle, and the idle surplus
// is destroyed a few at a time every few seconds. Returned coins are parked 1000 units below the
// track rather than deactivated. The pool also turns the rotating pickups that are in view.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Coin;
class PickupRotate;

class CoinPool : public engine::Component {
    ENGINE_COMPONENT(CoinPool, engine::Component)
public:
    // The scene's pool, or null when the scene has none.
    static CoinPool* Instance();

    std::string coinTemplate = "Prefabs/Coin";
    int numDeletedPerCleanup = 4;
    float cleanupIntervalInSeconds = 5;
    std::vector<engine::Ref<PickupRotate>> activeRotatePickups;
    std::vector<engine::Ref<Coin>> coins;  // idle coins
    int numberOfActiveCoins = 0;
    int numberOfActiveCoins_high = 0;
    engine::Vector3 spawnPoint{0, -1000, 0};
    engine::Vector3 spawnSpacing{-20, 0, 0};

    int NumberOfActiveCoins() const { return numberOfActiveCoins; }
    const std::vector<engine::Ref<PickupRotate>>& ActiveRotatingPickups() const {
        return activeRotatePickups;
    }

    // Lends a coin (made from coinTemplate when none is idle); null only when the template is broken.
    Coin* GetCoin();
    // Takes a coin back: parented to the pool, parked at y = -1000. A coin already idle is ignored.
    void Put(Coin& coin);
    void Put(std::vector<engine::Ref<Coin>>& coinList);

    void JoinRotating(PickupRotate& pickup);
    void LeaveRotating(PickupRotate& pickup);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Sequence Trim();
    engine::SequenceHandle _trimming = 0;
};
