/*
 * Collects the renderers of its object's subtree once in Awake and ties their visibility to the
 * object's activation hook.
 */
#include "game/track/TrainRendererActivator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(TrainRendererActivator);

void TrainRendererActivator::Awake() {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(r);
    TrackObject& hook = TrackObject::On(gameObject());
    hook.OnActivate.Add([this] { SetVisible(true); });
    hook.OnDeactivate.Add([this] { SetVisible(false); });
    // The hooks report later changes only, so the parked state is set by hand here.
    SetVisible(false);
}

void TrainRendererActivator::SetVisible(bool visible) {
    for (const auto& r : renderers)
        if (r) r->SetEnabled(visible);
}
