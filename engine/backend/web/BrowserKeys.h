#pragma once

#include <string_view>

#include "engine/core/Input.h"

namespace engine::web {

// The engine's key for a browser KeyboardEvent.code ("ArrowLeft", "KeyA", "Digit7", "Space"):
// the physical key, so WASD stays where it is on any keyboard layout. Key::None for the rest.
Key KeyForCode(std::string_view code);

}  // namespace engine::web
