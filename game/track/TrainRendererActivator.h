#pragma once
// Keeps every renderer of a train (all its cars and details) off while the piece is parked and
// switches them on when it is laid. Renderers destroyed meanwhile are skipped.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

class TrainRendererActivator : public engine::Component {
    ENGINE_COMPONENT(TrainRendererActivator, engine::Component)
public:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;

    void Awake() override;

private:
    void SetVisible(bool visible);
};
