#pragma once

#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine::sdl {

// How the windowed back end runs, filled from the engine's own command-line
// flags (the game's main hands over its arguments and keeps the rest):
//   --screenshot FILE.png   write the last frame as a PNG at exit
//   --frames N              stop after N frames; frames then step a fixed 1/60 s
//   --audio-out FILE.wav    record what the mixer plays
//   --stats                 print frame-time percentiles at exit
//   --keys "F:KEY,..."      press KEY at frame F (released the frame after)
//   --fullscreen, --size WxH, --no-vsync
struct WindowOptions {
    struct ScriptedKey {
        int frame = 0;
        Key key = Key::None;
    };

    std::string title = "Laneway";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int targetFps = 60;
    float maxFrameTime = 0.1f;   // a stall never advances the game by more than this
    float fixedFrameTime = 0.f;  // > 0: every frame steps exactly this (set by --frames)
    int frames = 0;              // 0: run until quit
    std::string screenshotPath;
    std::string audioOutPath;
    bool stats = false;
    std::vector<ScriptedKey> keys;

    // Takes the flags above out of `args` (the program name is not expected),
    // leaving every other argument in order. False with a message on a bad value.
    bool Parse(std::vector<std::string>& args, std::string* error);
    // "10:Left,20:Space" -> keys; false on a malformed entry.
    static bool ParseKeys(const std::string& text, std::vector<ScriptedKey>& out);
    // Key by name: "Left", "Space", "Escape", "A", "7", "F11" (any case); Key::None when unknown.
    static Key KeyByName(const std::string& name);
};

}  // namespace engine::sdl
