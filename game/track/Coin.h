#pragma once
// One coin. Coins are never authored on the track: emitters borrow them from the CoinPool when their
// piece is laid and return them when it is taken back. A collected coin stays lent (hidden, not
// collectable) until its emitter returns it. The visible coin is the first child, the pivot, which
// the magnets move; activation puts it back in place.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/track/IPickup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Character;

class Coin : public IPickup {
    ENGINE_COMPONENT(Coin, IPickup)
public:
    engine::Ref<::Character> character;
    engine::Vector3 initialGlowPosition{0};
    engine::Vector3 initialPivotPosition{0};
    engine::Ref<engine::GameObject> pivot;

    engine::Transform* PivotTransform() const;
    // True while the coin lies idle in the pool.
    bool inPool() const { return _inPool; }

    void Awake() override;
    void OnActivate() override;
    // Counts the coin into the run statistics (coins, in the air, jetpack, pogo, lane), plays the
    // coin feedback and hides it. Ignored unless collectable, so two triggers count it once.
    void NotifyPickup(PickupParticles* particles) override;

private:
    friend class CoinPool;
    bool _inPool = false;
};
