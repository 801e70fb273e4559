#include "game/track/TrackObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/track/TrackPiece.h"

ENGINE_REGISTER_COMPONENT(TrackObject);

void TrackObject::Activate() {
    if (!OnActivate.Empty()) OnActivate.Invoke();
}

void TrackObject::Deactivate() {
    if (!OnDeactivate.Empty()) OnDeactivate.Invoke();
}

TrackObject& TrackObject::On(engine::GameObject& object) {
    if (auto* existing = object.GetComponent<TrackObject>()) return *existing;
    return object.AddComponent<TrackObject>();
}

void TrackObject::Awake() {
    // A hook that comes to life after its piece (its object was switched off when the piece was made,
    // or the hook was added on first activation) joins the piece's list here.
    if (auto* piece = gameObject().GetComponentInParent<TrackPiece>()) piece->RegisterObject(*this);
}
