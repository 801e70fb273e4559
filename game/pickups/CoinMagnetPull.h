#pragma once
// One coin on its way to a magnet: a background sequence that moves the coin (or its visible pivot)
// from where it was towards a moving target along t^2, and collects it on arrival. The pull is dropped
// when the coin is taken back by its emitter first (its track object deactivated or activated anew,
// the coin parked in the pool or destroyed), so a returned coin is never collected, nor dragged away
// from the next emitter that borrows it. Shared by both magnets.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
}
class Character;
class Coin;

class CoinMagnetPull {
public:
    // Seconds to cover `distance` at pullSpeed x the run's normalised speed; 0 (at once) when that
    // speed is not positive.
    static float Duration(float distance, float pullSpeed);

    // `moved` follows the pull (the coin or its pivot), `glow` too when given; `arrived` hears of
    // the coin on arrival with `runner` (null once gone); `running` counts the pulls in flight (held
    // by the magnet, shared so a pull may outlive it). Callables that hold no more than a pointer keep
    // a pull from allocating.
    static engine::Sequence Run(engine::Ref<Coin> coin, engine::Ref<engine::GameObject> moved,
                                engine::Ref<engine::GameObject> glow, float duration,
                                std::function<engine::Vector3()> target, engine::Ref<Character> runner,
                                std::function<void(Coin&, Character*)> arrived, std::shared_ptr<int> running);
};
