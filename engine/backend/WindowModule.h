#pragma once
// The window back end (SDL2 + OpenGL) is a module beside the program, opened only when a window
// opens: the headless modes then map none of the libraries SDL2 brings in. The module holds the
// window code alone and calls the engine and the game that live in the program.
#include <string>

#include "engine/backend/sdl/WindowOptions.h"

namespace engine {
class World;
}

// The module's entry point: engine::sdl::RunWindowed with its result.
extern "C" int laneway_run_windowed(engine::World& world, const engine::sdl::WindowOptions& options);

namespace engine {

// The module's file name; it is looked for in the running program's own folder only.
inline constexpr const char* kWindowModuleName = "laneway-window.so";

using RunWindowedEntry = decltype(&laneway_run_windowed);

// Opens the window module beside the running program (it stays open) and returns its entry
// point, or null with the module's path and the reason in `error`.
RunWindowedEntry LoadWindowModule(std::string* error);

}  // namespace engine
