#pragma once
// The halo around a pickup: a renderer that is shown and hidden with the pickup.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

class Glow : public engine::Component {
    ENGINE_COMPONENT(Glow, engine::Component)
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;

    // Switches the renderer and this component on or off (only when there is a renderer).
    void SetVisible(bool visible);

    void Awake() override;
};
