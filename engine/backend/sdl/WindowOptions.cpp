/*
 * Reads the engine's flags in one pass over the arguments, collecting the unknown ones in a
 * separate list. That list replaces the caller's only on success, so an error leaves args as they
 * were, though options read before the error stay set. The prefix for numbered shots is worked out
 * after the pass, so --shots and --screenshot may come in either order.
 */
#include "engine/backend/sdl/WindowOptions.h"

#include <charconv>

namespace engine::sdl {

namespace {

// The whole string must be a number: "12x" stops before the end, and empty or overflowing text
// sets an error code.
bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

bool WindowOptions::Parse(std::vector<std::string>& args, std::string* error) {
    std::vector<std::string> rest;
    const auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--stats") {
            stats = true;
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--no-vsync") {
            vsync = false;
        } else if (a == "--shots") {
            if (!hasValue) return fail(a + " needs a value");
            // The added comma ends the last number like the others: "60,120" becomes "60,120," and
            // splits at 2 and 6. An empty item, as in "60,,120", is refused.
            std::string list = args[++i] + ",";
            shotFrames.clear();
            for (std::size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos;
                 at = comma + 1) {
                int frame = 0;
                if (!ToInt(list.substr(at, comma - at), frame) || frame < 0)
                    return fail("--shots needs frame numbers like 60,120,300");
                shotFrames.push_back(frame);
            }
        } else if (a == "--screenshot" || a == "--audio-out" || a == "--frames" || a == "--size") {
            if (!hasValue) return fail(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--screenshot") {
                screenshotPath = v;
            } else if (a == "--audio-out") {
                audioOutPath = v;
            } else if (a == "--frames") {
                if (!ToInt(v, frames) || frames <= 0) return fail("--frames needs a positive whole number");
                fixedFrameTime = 1.f / 60.f;
            } else {
                const auto x = v.find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) ||
                    w <= 0 || h <= 0)
                    return fail("--size needs WIDTHxHEIGHT");
                // Stored only once both numbers have passed, so a bad size changes neither.
                width = w;
                height = h;
            }
        } else {
            rest.push_back(a);
        }
    }
    if (!shotFrames.empty() && shotPrefix.empty()) {
        if (screenshotPath.empty()) return fail("--shots needs --screenshot FILE.png to name them");
        // "walk.png" names its shots "walk-120.png".
        const auto dot = screenshotPath.rfind('.');
        const auto slash = screenshotPath.find_last_of('/');
        // A dot before the last slash belongs to a folder: "out.d/walk" has its dot at 3 and slash
        // at 5, giving "out.d/walk-".
        const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        shotPrefix = (extension ? screenshotPath.substr(0, dot) : screenshotPath) + "-";
    }
    args = std::move(rest);
    return true;
}

}  // namespace engine::sdl
