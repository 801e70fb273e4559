#pragma once
// Scrolls the texture of the cloud layer shown around a jetpack flight.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

class JetPackCloud : public engine::Component {
    ENGINE_COMPONENT(JetPackCloud, engine::Component)
public:
    engine::Ref<engine::MeshRenderer> material;
    float scrollSpeed = 0.5f;  // texture widths per second
    float startOffset = 0;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
};
