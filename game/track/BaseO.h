#pragma once
// Base of the authored props on a piece: a prop is told when its piece is laid and taken back through
// the object's TrackObject, and overrides the two hooks it cares about.
#include "engine/core/Component.h"

class BaseO : public engine::Component {
    ENGINE_COMPONENT(BaseO, engine::Component)
public:
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    void Awake() override;
};
