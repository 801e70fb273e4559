#pragma once
// The activation hook of one object on a track piece. The piece brings its objects to life when it is
// laid and puts them to rest when it is taken back; components on the same object (props, activators,
// coins, pickups) subscribe to these two lists instead of being called one by one, so a piece needs to
// know nothing about what its objects are.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TrackObject : public engine::Component {
    ENGINE_COMPONENT(TrackObject, engine::Component)
public:
    engine::Event<> OnActivate;
    engine::Event<> OnDeactivate;

    void Activate();
    void Deactivate();

    // The object's TrackObject, added when the object has none.
    static TrackObject& On(engine::GameObject& object);

    void Awake() override;
};
