/*
 * Forwards trigger enter and exit, with the other collider, to the matching event if it has
 * listeners.
 */
#include "game/track/OnTriggerObject.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(OnTriggerObject);

void OnTriggerObject::OnTriggerEnter(engine::Collider& other) {
    if (!OnEnter.Empty()) OnEnter.Invoke(other);
}

void OnTriggerObject::OnTriggerExit(engine::Collider& other) {
    if (!OnExit.Empty()) OnExit.Invoke(other);
}
