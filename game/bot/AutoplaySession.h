#pragma once
// Plays N runs headless with the autopilot, from the menu and back, and reports each run as one JSON
// line ({"run":1,"seed":1,"score":..,"coins":..,"meters":..,"seconds":..,"frames":..,"death":"Train",
// "pickups":..,"powerups":{"flypack":1}}) and a summary line at the end. With the same seed, a fresh
// data folder and a fixed wall clock the run lines repeat exactly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {
class World;
}

struct RunResult {
    int run = 0;
    std::uint64_t seed = 0;
    long long score = 0;
    long long coins = 0;
    long long meters = 0;
    double seconds = 0;    // the run's own clock at its end (game time, not counting the tutorial track)
    long long frames = 0;  // the frames in which that clock advanced: seconds = frames × frame step
    std::string death;     // Train, Barrier, MovingTrain, None, FallIntoWater, stumble, timeout
    long long pickups = 0;
    std::map<std::string, int> powerups;
    std::string ToJson() const;
};

struct AutoplayOptions {
    int runs = 1;
    std::uint64_t seed = 1;
    float maxSeconds = 0;  // a run longer than this (game seconds) ends as "timeout"; 0: no limit
    float frameTime = 1.f / 60.f;
    bool print = true;                            // run lines and the summary on standard output
    std::function<void(const RunResult&)> onRun;  // called after each run (tests, the soak check)
    std::function<void()> onFrame;                // called after each frame (tests)
};

// Drives the already booted world (menu stage shown) until the runs are done. Returns 0 when every
// run ended by a crash or the time limit, 1 when the game got stuck.
int RunAutoplay(engine::World& world, const AutoplayOptions& options);
