#pragma once
// Trace lines of the pickups: which kind was shown or collected, and where.
#include <string>

class IPickup;
namespace engine {
class GameObject;
}

namespace PickupTrace {
void Spawned(const engine::GameObject& pickup, const std::string& kind);
void Collected(const IPickup& pickup, const std::string& kind);
}  // namespace PickupTrace
