/*
 * Finds the renderer on its own object when none was set, and switches it together with the
 * component.
 */
#include "game/track/Glow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(Glow);

void Glow::Awake() {
    if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
}

void Glow::SetVisible(bool visible) {
    if (!meshRenderer) return;
    meshRenderer->SetEnabled(visible);
    SetEnabled(visible);
}
