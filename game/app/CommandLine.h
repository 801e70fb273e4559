#pragma once
// The options of the `laneway` program. Parsing is kept apart from main so it can be tested, and so a
// later option (a bot playing N runs, a power-up granted at the next run) is one more field here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/InputScript.h"
#include "game/platform/LocalAdsPackage.h"

struct CommandLine {
    bool headless = false;
    std::string dataDir;  // empty: the per-user data folder
    std::optional<std::uint64_t> seed;
    std::string clock;  // ISO 8601 text of a fixed wall clock, empty: the system clock
    std::string trace;  // JSON-lines trace file, empty: no trace
    // Limits and counts: 0 means no limit, for every one of them.
    std::optional<std::uint64_t> maxFrames;
    std::optional<float> maxSeconds;          // the longest a bot's run may last (game seconds)
    std::vector<std::string> grants;          // debug: power-ups started at the next run (--grant KIND)
    std::string character;                    // debug: run as this character, "NAME" or "NAME:OUTFIT"
    std::optional<std::uint64_t> autoplay;    // runs a bot plays (none: a person plays; 0: no end)
    std::vector<engine::ScriptedInput> keys;  // scripted keys and gestures on frame numbers (--keys)
    std::string openOnStart;     // debug: a screen or popup opened over the main menu (--open NAME)
    std::string celebrate;       // debug: a sample reward revealed over the main menu (--celebrate KIND)
    bool debugCoinsKey = false;  // debug: the coin-reward key is live
    LocalAdsPackage::Mode ads = LocalAdsPackage::Mode::ready;  // how the local advertising package answers
    bool skipTutorial = false;  // the profile counts the tutorial as done (runs start on ordinary track)
    bool fullTeardown = false;  // free every object before the program ends (leak checkers, valgrind)
    // The 3D scene's resolution as a share of the window's (kMinRenderScale to 1), scaled up to it.
    float renderScale = 1.f;
    bool help = false;

    std::vector<std::string> errors;  // one line per bad argument; the program stops when not empty

    static CommandLine Parse(int argc, const char* const* argv);
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // The sample rewards --celebrate knows: box, superbox, minibox, jackpot, character, helmet,
    // highscore, award, toprun.
    static const std::vector<std::string>& CelebrateKinds();

    static constexpr std::uint64_t kMaxFrames = 2'000'000'000;  // the window counts frames in an int
    static constexpr std::uint64_t kMaxRuns = 1'000'000'000;
    static constexpr float kMaxSeconds = 1e9f;
    static constexpr float kMinRenderScale = 0.5f;
};
