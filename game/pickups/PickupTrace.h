#pragma once
// Trace lines of the pickups: which kind was shown or collected, and where. With the trace off they
// cost nothing (no text is made).
#include <string_view>

class IPickup;
namespace engine {
class GameObject;
}

namespace PickupTrace {
void Spawned(const engine::GameObject& pickup, std::string_view kind);
void Collected(const IPickup& pickup, std::string_view kind);
}  // namespace PickupTrace
