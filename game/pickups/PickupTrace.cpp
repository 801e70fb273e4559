/*
 * Writes a trace line with the kind and z position of a pickup when it is spawned or collected.
 */
#include "game/pickups/PickupTrace.h"

#include "engine/core/GameObject.h"
#include "game/app/Trace.h"
#include "game/track/IPickup.h"

namespace PickupTrace {

void Spawned(const engine::GameObject& pickup, std::string_view kind) {
    if (!Trace::On()) return;
    Trace::Write("pickupSpawned", {{"kind", std::string(kind)}, {"z", pickup.transform().position().z}});
}

// The position is read during the call, so call this before the pickup is moved.
void Collected(const IPickup& pickup, std::string_view kind) {
    if (!Trace::On()) return;
    Trace::Write("pickupCollected", {{"kind", std::string(kind)}, {"z", pickup.transform().position().z}});
}

}  // namespace PickupTrace
