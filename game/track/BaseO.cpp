/*
 * Forwards the track object's activate and deactivate events to the virtual hooks; a subclass with
 * its own Awake must call this one to keep them connected.
 */
#include "game/track/BaseO.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(BaseO);

void BaseO::Awake() {
    TrackObject* hook = gameObject().GetComponent<TrackObject>();
    if (!hook) {
        engine::Log::Warning("A prop needs a TrackObject on its object: " + gameObject().name);
        return;
    }
    hook->OnActivate.Add([this] { OnActivate(); });
    hook->OnDeactivate.Add([this] { OnDeactivate(); });
}
