#pragma once

#include <functional>

#include "engine/backend/sdl/WindowOptions.h"

namespace engine {
class World;
}

namespace engine::sdl {

// Runs the world in a real window until it quits (the game's quit, the
// window's close button, or --frames): each frame reads the window's events
// into the world's input (keys, mouse as the first touch, fingers, key swipes),
// calls `beforeFrame` (bots, tools), runs World::Frame with the real frame
// time (clamped; fixed with --frames), mixes the audio, and draws. Closing the
// window sets the world's quitRequested, the flag the game's own quit sets, so
// both leave the same way: the application is paused (the game saves on a
// pause, so a desktop close keeps progress as a phone does), the outputs are
// written, and the caller sends SendApplicationQuit. Returns 0, or 1 when no
// window could be opened or an output file could not be written.
int RunWindowed(World& world, const WindowOptions& options, std::function<void(World&)> beforeFrame = {});

// Whether this machine has a display a window can open on (tests skip without one).
bool CanOpenWindow();

}  // namespace engine::sdl
