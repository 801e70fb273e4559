#include "game/pickups/PickupTrace.h"

#include "engine/core/GameObject.h"
#include "game/app/Trace.h"
#include "game/track/IPickup.h"

namespace PickupTrace {

void Spawned(const engine::GameObject& pickup, const std::string& kind) {
    if (!Trace::On()) return;
    Trace::Write("pickupSpawned", {{"kind", kind}, {"z", pickup.transform().position().z}});
}

void Collected(const IPickup& pickup, const std::string& kind) {
    if (!Trace::On()) return;
    Trace::Write("pickupCollected", {{"kind", kind}, {"z", pickup.transform().position().z}});
}

}  // namespace PickupTrace
