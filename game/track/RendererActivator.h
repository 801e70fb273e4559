#pragma once
// Keeps its object's renderer off while the piece is parked and switches it on when the piece is laid.
#include "engine/core/Component.h"

class RendererActivator : public engine::Component {
    ENGINE_COMPONENT(RendererActivator, engine::Component)
public:
    void Awake() override;

private:
    void SetVisible(bool visible);
};
