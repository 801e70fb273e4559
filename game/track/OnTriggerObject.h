#pragma once
// Relays the physics trigger of the object it sits on to two callback lists, so a component elsewhere
// (a prop whose trigger volume is a child, the character's capsule, the coin magnet) can listen to a
// volume it does not own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
}

class OnTriggerObject : public engine::Component {
    ENGINE_COMPONENT(OnTriggerObject, engine::Component)
public:
    // Room for a couple of listeners each, so a power-up that starts listening mid-run (the magnets)
    // does not grow the lists then.
    OnTriggerObject() {
        OnEnter.Reserve(2);
        OnExit.Reserve(2);
    }

    engine::Event<engine::Collider&> OnEnter;
    engine::Event<engine::Collider&> OnExit;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
