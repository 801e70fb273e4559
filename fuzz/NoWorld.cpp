// The fuzz build has no world: code that may run outside one (the profile) finds none and keeps a new
// profile on the system clock; code that needs one raises the same error as in the game.
#include "engine/core/World.h"

namespace engine {

World* World::CurrentOrNull() { return nullptr; }

World& World::Current() {
    throw NoWorldError("World::Current() was called in the fuzz build, which has no world");
}

}  // namespace engine
