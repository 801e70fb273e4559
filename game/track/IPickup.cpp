/*
 * Ties a pickup's visibility and its canPickup flag to the activation events of its TrackObject.
 * Awake resolves the collider, the glow and the renderers, then subscribes; from then on
 * activation turns everything on, while collecting or deactivation hides the look and clears the
 * flag. The names read by Load steer the lookups in Awake, so they have to be loaded before it
 * runs.
 */
#include "game/track/IPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/Glow.h"
#include "game/track/TrackObject.h"

namespace {

// A given name is binding: when that child is missing or has no T the result is null, without
// falling back to the object's own component.
template <typename T>
T* FindNamedOrOwn(engine::GameObject& object, const std::string& childName) {
    if (!childName.empty()) {
        engine::GameObject* child = object.FindChild(childName);
        return child ? child->GetComponent<T>() : nullptr;
    }
    if (T* own = object.GetComponent<T>()) return own;
    return object.GetComponentInChildren<T>(true);
}

// The pickup's own renderer: on the object, else the first in its subtree outside the glow.
engine::MeshRenderer* FindRenderer(engine::GameObject& object, const std::string& childName, Glow* glow) {
    if (!childName.empty()) return FindNamedOrOwn<engine::MeshRenderer>(object, childName);
    if (auto* own = object.GetComponent<engine::MeshRenderer>()) return own;
    for (auto* r : object.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (glow && r->gameObject().GetComponentInParent<Glow>()) continue;
        return r;
    }
    return nullptr;
}

// The renderers of the look: the named child's subtree (else the whole pickup's), outside the glow.
std::vector<engine::Ref<engine::MeshRenderer>> LookRenderers(engine::GameObject& object,
                                                             const std::string& childName, Glow* glow) {
    std::vector<engine::Ref<engine::MeshRenderer>> out;
    engine::GameObject* root = childName.empty() ? &object : object.FindChild(childName);
    if (!root) return out;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (glow && r->gameObject().GetComponentInParent<Glow>()) continue;
        out.emplace_back(r);
    }
    return out;
}

}  // namespace

void IPickup::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "pickupCollider", _colliderName);
    engine::JsonRead(data, "meshRenderer", _rendererName);
}

void IPickup::Awake() {
    engine::GameObject& go = gameObject();
    if (!pickupCollider) pickupCollider = FindNamedOrOwn<engine::Collider>(go, _colliderName);
    // The glow is looked up before the renderers because both searches below need it to leave the
    // halo out.
    if (!glow) glow = go.GetComponentInChildren<Glow>(true);
    if (!meshRenderer) meshRenderer = FindRenderer(go, _rendererName, glow.get());
    // This list may hold meshRenderer as well; SetVisible then sets the same state on it twice,
    // which changes nothing.
    _lookRenderers = LookRenderers(go, _rendererName, glow.get());
    TrackObject& track = TrackObject::On(go);
    _trackObject = &track;
    // The handlers capture this, so their handles are kept for OnDestroy to remove them in case
    // the TrackObject outlives the pickup. OnActivate and OnDeactivate are virtual, so a
    // subclass's override is what runs.
    _onActivate = track.OnActivate.Add([this] { OnActivate(); });
    _onDeactivate = track.OnDeactivate.Add([this] { OnDeactivate(); });
}

void IPickup::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) {
        track->OnActivate.Remove(_onActivate);
        track->OnDeactivate.Remove(_onDeactivate);
    }
}

void IPickup::SetVisible(bool visible) {
    if (meshRenderer) meshRenderer->SetEnabled(visible);
    for (auto& r : _lookRenderers)
        if (engine::MeshRenderer* part = r.get()) part->SetEnabled(visible);
    if (glow) glow->SetVisible(visible);
}

void IPickup::OnActivate() {
    if (pickupCollider) pickupCollider->SetEnabled(true);
    SetVisible(true);
    canPickup = true;
}

// The collider keeps its state here; canPickup is what marks the pickup as not collectable.
void IPickup::OnDeactivate() {
    SetVisible(false);
    canPickup = false;
}

void IPickup::Activate() {
    gameObject().SetActive(true);
    OnActivate();
}

void IPickup::Deactivate() {
    SetVisible(false);
    gameObject().SetActive(false);
    canPickup = false;
}

// The base step does not use particles. The object itself stays active, so a later OnActivate is
// enough to make it collectable again.
void IPickup::NotifyPickup(PickupParticles* particles) {
    if (pickupCollider) pickupCollider->SetEnabled(false);
    SetVisible(false);
    canPickup = false;
}
