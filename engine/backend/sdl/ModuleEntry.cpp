// The entry point the program calls when it opens the window module (engine/backend/WindowModule.h).
#include "engine/backend/WindowModule.h"
#include "engine/backend/sdl/RunWindowed.h"

extern "C" int laneway_run_windowed(engine::World& world, const engine::sdl::WindowOptions& options) {
    return engine::sdl::RunWindowed(world, options);
}
