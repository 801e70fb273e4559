#pragma once
// Base of every collectable: coins and the power-up pickups. A pickup becomes collectable when its
// track object is activated (its piece is laid) and stops being so when it is collected or its piece
// is taken back. The character's triggers and the magnets collect it through NotifyPickup; each kind
// overrides NotifyPickup with what it gives, and ends with the base step (collider off, hidden).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
class Glow;
class PickupParticles;
class TrackObject;

class IPickup : public engine::Component {
    ENGINE_COMPONENT(IPickup, engine::Component)
public:
    engine::Ref<engine::Collider> pickupCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<Glow> glow;
    bool canPickup = false;

    // Makes the object active, then as OnActivate.
    virtual void Activate();
    // Hides it, makes the object inactive, not collectable.
    virtual void Deactivate();
    // Track object activated: collider on, shown, collectable.
    virtual void OnActivate();
    // Track object deactivated: hidden, not collectable.
    virtual void OnDeactivate();
    // Collects the pickup; `particles` (the character's feedback, may be null) plays sound and effect.
    virtual void NotifyPickup(PickupParticles* particles);
    virtual void SetVisible(bool visible);

    // Authored names (optional): "pickupCollider", "meshRenderer" name a child object whose collider
    // or renderer is meant; by default the object's own (else the first in its subtree) is taken. A
    // look made of parts (a model object whose children carry the meshes) is shown and hidden whole.
    void Load(const nlohmann::json& data) override;
    // The creation step: finds the collider, renderer and glow, and subscribes OnActivate and
    // OnDeactivate to the object's TrackObject (added when missing).
    void Awake() override;
    void OnDestroy() override;

protected:
    TrackObject* GetTrackObject() const { return _trackObject.get(); }

private:
    std::string _colliderName;
    // Every renderer of the look, outside the glow (the glow shows and hides on its own).
    std::vector<engine::Ref<engine::MeshRenderer>> _lookRenderers;
    std::string _rendererName;
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0;
    engine::EventHandle _onDeactivate = 0;
};
