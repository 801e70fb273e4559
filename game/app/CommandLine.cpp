/*
 * Turns the argument list into a CommandLine in one pass from left to right. Options with a value
 * pull the next argument through the value helper, which moves the loop's index, and numeric ones
 * add a range check on top. A bad argument adds a line to the errors and parsing goes on, so one
 * start can report several mistakes. Names that need the game's content to judge, such as a screen
 * or a character, are stored as given.
 */
#include "game/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/InputScript.h"
#include "engine/core/Time.h"

namespace {

// Accepts digits only, over the whole text: "12x" stops before the end, "-1" does not match an
// unsigned type, and a number too large for 64 bits sets the error code. The output may already be
// written when this returns false, as with "12x", so callers must not use it then.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// strtof also reads "nan" and "inf". The negated comparison rejects not-a-number along with zero
// and negatives, and isfinite rejects infinity, including the overflow from text such as "1e60".
// The output changes only on success.
bool ParsePositive(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(v > 0) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: laneway [--headless] [--data-dir DIR] [--seed S] [--clock ISO8601] [--trace FILE]\n"
           "               [--max-frames N] [--max-seconds T] [--autoplay N] [--grant KIND] [--character "
           "NAME[:OUTFIT]]\n"
           "               [--keys F:NAME,...] [--skip-tutorial] [--debug-coins-key] [--ads "
           "ready|unavailable|fail|closed-early]\n"
           "               [--open NAME] [--celebrate KIND] [--render-scale S] [--full-teardown] [--help]\n"
           "  a count or limit of 0 (--max-frames, --max-seconds, --autoplay) means no limit\n"
           "  --keys: at frame F press the key NAME (Left, Space, Escape, A, ...) or make the gesture NAME\n"
           "          (SwipeLeft, SwipeRight, SwipeUp, SwipeDown, Tap, DoubleTap); in the window and "
           "headless\n"
           "  --render-scale S: draw the 3D scene at S (0.5 to 1) times the window's resolution, scaled up\n";
}

// Both the check of --celebrate and its error text use this list. Boot's Celebrate matches the
// same names on its own, so the two must be kept in step.
const std::vector<std::string>& CommandLine::CelebrateKinds() {
    static const std::vector<std::string> kinds{"box",    "superbox",  "minibox", "jackpot", "character",
                                                "helmet", "highscore", "award",   "toprun"};
    return kinds;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because the first entry is by convention the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one that begins with dashes. When
        // there is none, the output keeps its old value and the error names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                c.errors.push_back(a + " needs a value");
                return false;
            }
            // Moving the index makes the loop skip the value. The reference to the option stays
            // bound to its own element, so later messages still name the option and not its value.
            out = args[++i];
            return true;
        };
        // Reads into the caller's local variable, so a refused number never reaches the options;
        // both limits are inclusive.
        auto number = [&](std::uint64_t& out, std::uint64_t max) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseUnsigned(text, out) || out > max) {
                c.errors.push_back(a + " needs a whole number from 0 to " + std::to_string(max) + ", not '" +
                                   text + "'");
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--data-dir") {
            value(c.dataDir);
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            // Any 64-bit value is a valid seed, so "not given" is told apart by the empty optional
            // and not by a special number.
            if (number(s, std::numeric_limits<std::uint64_t>::max())) c.seed = s;
        } else if (a == "--clock") {
            engine::WallTime t{};
            // The time parsed here is dropped after the check; the options keep the text, and Boot
            // parses it again when it fixes the clock.
            if (value(c.clock) && !engine::Clock::ParseIso8601(c.clock, t))
                c.errors.push_back(
                    "--clock needs a real UTC time from 1678 to 2261 such as 2026-12-23T10:00:00Z, not '" +
                    c.clock + "'");
        } else if (a == "--trace") {
            value(c.trace);
        } else if (a == "--max-frames") {
            std::uint64_t n = 0;
            // The limit lies below the largest 32-bit int, 2,147,483,647: a value of 2000000000
            // passes and 2000000001 is an error.
            if (number(n, kMaxFrames)) c.maxFrames = n;
        } else if (a == "--max-seconds") {
            std::string text;
            float seconds = 0;
            if (value(text)) {
                // ParsePositive refuses zero, so the value that means no limit is matched as text
                // before it is called.
                if (text == "0")
                    c.maxSeconds = 0.f;
                else if (ParsePositive(text, seconds) && seconds <= kMaxSeconds)
                    c.maxSeconds = seconds;
                else
                    c.errors.push_back(a + " needs a number of seconds from 0 to " +
                                       std::to_string(int(kMaxSeconds)) + ", not '" + text + "'");
            }
        } else if (a == "--render-scale") {
            std::string text;
            float scale = 0;
            if (value(text)) {
                // With 0.75 the scale is stored; with 0.4 an error is added and the scale stays at
                // its default of 1.
                if (ParsePositive(text, scale) && scale >= kMinRenderScale && scale <= 1.f)
                    c.renderScale = scale;
                else
                    c.errors.push_back(a + " needs a number from 0.5 to 1, not '" + text + "'");
            }
        } else if (a == "--autoplay") {
            std::uint64_t n = 0;
            if (number(n, kMaxRuns)) c.autoplay = n;
        } else if (a == "--grant") {
            std::string kind;
            // The option may be repeated, and the kinds are kept in the order given. An unknown
            // kind raises no error here.
            if (value(kind)) c.grants.push_back(kind);
        } else if (a == "--ads") {
            std::string mode;
            if (value(mode)) {
                if (!LocalAdsPackage::ParseMode(mode, c.ads))
                    c.errors.push_back(a + " needs ready, unavailable, fail or closed-early, not '" + mode +
                                       "'");
            }
        } else if (a == "--keys") {
            std::string text;
            if (value(text) && !engine::InputScript::Parse(text, c.keys))
                c.errors.push_back("--keys needs entries like 10:Left,20:Space,30:DoubleTap, not '" + text +
                                   "'");
        } else if (a == "--open") {
            // Whether this names a screen or a popup is decided in Boot, once the resources can be
            // asked.
            value(c.openOnStart);
        } else if (a == "--celebrate") {
            const auto& kinds = CelebrateKinds();
            // The name is stored even when it is unknown; the error entry is what tells the caller
            // not to go on.
            if (value(c.celebrate) && std::find(kinds.begin(), kinds.end(), c.celebrate) == kinds.end()) {
                std::string names;
                for (const std::string& k : kinds) names += (names.empty() ? "" : ", ") + k;
                c.errors.push_back(a + " needs one of " + names + ", not '" + c.celebrate + "'");
            }
        } else if (a == "--character") {
            value(c.character);
        } else if (a == "--skip-tutorial") {
            c.skipTutorial = true;
        } else if (a == "--full-teardown") {
            c.fullTeardown = true;
        } else if (a == "--debug-coins-key") {
            c.debugCoinsKey = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else {
            // The word after an unknown option is not taken as its value, so "--sed 5" gives two
            // errors, one for "--sed" and one for "5".
            c.errors.push_back("unknown option '" + a + "'");
        }
    }
    return c;
}
