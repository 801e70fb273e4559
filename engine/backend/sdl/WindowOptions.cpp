#include "engine/backend/sdl/WindowOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace engine::sdl {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

Key WindowOptions::KeyByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    }
    static const std::pair<const char*, Key> kNames[] = {
        {"left", Key::Left},   {"right", Key::Right},   {"up", Key::Up},        {"down", Key::Down},
        {"space", Key::Space}, {"return", Key::Return}, {"enter", Key::Return}, {"escape", Key::Escape},
        {"esc", Key::Escape},  {"home", Key::Home},     {"tab", Key::Tab},      {"backspace", Key::Backspace},
        {"f1", Key::F1},       {"f2", Key::F2},         {"f11", Key::F11},      {"f12", Key::F12},
    };
    for (const auto& [text, key] : kNames) {
        if (n == text) return key;
    }
    return Key::None;
}

bool WindowOptions::ParseKeys(const std::string& text, std::vector<ScriptedKey>& out) {
    std::vector<ScriptedKey> parsed;
    std::stringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        entry.erase(
            std::remove_if(entry.begin(), entry.end(), [](unsigned char c) { return std::isspace(c); }),
            entry.end());
        if (entry.empty()) continue;
        const auto colon = entry.find(':');
        if (colon == std::string::npos) return false;
        ScriptedKey k;
        if (!ToInt(entry.substr(0, colon), k.frame) || k.frame < 0) return false;
        k.key = KeyByName(entry.substr(colon + 1));
        if (k.key == Key::None) return false;
        parsed.push_back(k);
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
    out = std::move(parsed);
    return true;
}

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
        } else if (a == "--screenshot" || a == "--audio-out" || a == "--frames" || a == "--keys" ||
                   a == "--size") {
            if (!hasValue) return fail(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--screenshot") {
                screenshotPath = v;
            } else if (a == "--audio-out") {
                audioOutPath = v;
            } else if (a == "--frames") {
                if (!ToInt(v, frames) || frames <= 0) return fail("--frames needs a positive whole number");
                fixedFrameTime = 1.f / 60.f;
            } else if (a == "--keys") {
                if (!ParseKeys(v, keys)) return fail("--keys needs entries like 10:Left,20:Space");
            } else {
                const auto x = v.find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) ||
                    w <= 0 || h <= 0)
                    return fail("--size needs WIDTHxHEIGHT");
                width = w;
                height = h;
            }
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

}  // namespace engine::sdl
