/*
 * Ties the MeshRenderer's enabled flag to the TrackObject hook on the same object, through two
 * callbacks subscribed in Awake.
 */
#include "game/track/RendererActivator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(RendererActivator);

void RendererActivator::Awake() {
    TrackObject& hook = TrackObject::On(gameObject());
    hook.OnActivate.Add([this] { SetVisible(true); });
    hook.OnDeactivate.Add([this] { SetVisible(false); });
    // The hook reports only later changes, so the hidden start is set here.
    SetVisible(false);
}

void RendererActivator::SetVisible(bool visible) {
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(visible);
}
