/*
 * Moves the cloud texture sideways by a time-based step each update, starting from the configured
 * offset; without a mesh renderer it does nothing.
 */
#include "game/pickups/JetPackCloud.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(JetPackCloud);

void JetPackCloud::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "scrollSpeed", scrollSpeed);
    engine::JsonRead(data, "startOffset", startOffset);
}

void JetPackCloud::Awake() {
    material = gameObject().GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* m = material.get()) m->textureOffset = {startOffset, 0};
}

void JetPackCloud::Update() {
    engine::MeshRenderer* m = material.get();
    if (!m) return;
    // Wrapping keeps the offset in one texture width: 0.9 plus a step of 0.2 gives 1.1, stored as
    // 0.1. std::fmod keeps the sign, so a negative scroll speed needs the correction below, which
    // turns -0.2 into 0.8.
    float x = std::fmod(m->textureOffset.x + engine::Time::deltaTime() * scrollSpeed, 1.f);
    if (x < 0) x += 1.f;
    m->textureOffset = {x, 0};
}
