#pragma once

#include <string>
#include <vector>

#include "engine/core/InputScript.h"

namespace engine::sdl {

// How the windowed back end runs, filled from the engine's own command-line
// flags (the game's main hands over its arguments and keeps the rest):
//   --screenshot FILE.png   write the last frame as a PNG at exit
//   --shots F1,F2,...       also write FILE-F.png of each of these frames, counted from 0 (a walk
//                           in pictures; FILE from --screenshot)
//   --frames N              stop after N frames; frames then step a fixed 1/60 s
//   --audio-out FILE.wav    record what the mixer plays
//   --stats                 print frame-time percentiles at exit
//   --fullscreen, --size WxH, --no-vsync
struct WindowOptions {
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
    float renderScale = 1.f;  // the 3D scene's share of the window's resolution (the game's --render-scale)
    std::vector<ScriptedInput> keys;  // the game's --keys, played on frame numbers
    // Frames (counted from 0) whose picture is also saved, as SHOTPREFIX + frame number + ".png": a
    // fixed replay's reference pictures, to compare renderer changes against.
    std::vector<int> shotFrames;
    std::string shotPrefix;

    // Takes the flags above out of `args` (the program name is not expected),
    // leaving every other argument in order. False with a message on a bad value.
    bool Parse(std::vector<std::string>& args, std::string* error);
};

}  // namespace engine::sdl
