/*
 * Parses a comma-separated track of frame and name pairs into a list ordered by frame. Each name
 * is tried as a key first and as a gesture second, so an entry carries one or the other. Entries
 * collect in a local list that replaces the caller's only after the last one has passed, which
 * keeps a failed parse free of side effects.
 */
#include "engine/core/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars stops at the first character that does not fit, so the end check rejects "12x";
    // empty and overflowing text fail through ec.
    return ec == std::errc() && p == end;
}

}  // namespace

Key InputScript::KeyByName(const std::string& name) {
    const std::string n = Lower(name);
    // Relies on A to Z, and below on Num0 to Num9, being consecutive in Key: 'c' gives A + 2,
    // which is C.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    static const std::pair<const char*, Key> kNames[] = {
        {"left", Key::Left},   {"right", Key::Right},   {"up", Key::Up},        {"down", Key::Down},
        {"space", Key::Space}, {"return", Key::Return}, {"enter", Key::Return}, {"escape", Key::Escape},
        {"esc", Key::Escape},  {"home", Key::Home},     {"tab", Key::Tab},      {"backspace", Key::Backspace},
        {"f1", Key::F1},       {"f2", Key::F2},         {"f11", Key::F11},      {"f12", Key::F12},
    };
    for (const auto& [text, key] : kNames)
        if (n == text) return key;
    return Key::None;
}

std::optional<KeyGestures::Gesture> InputScript::GestureByName(const std::string& name) {
    std::string n = Lower(name);
    std::erase_if(n, [](char c) { return c == '-' || c == '_'; });
    using G = KeyGestures::Gesture;
    static const std::pair<const char*, G> kNames[] = {
        {"swipeleft", G::SwipeLeft},
        {"swiperight", G::SwipeRight},
        {"swipeup", G::SwipeUp},
        {"swipedown", G::SwipeDown},
        {"tap", G::Tap},
        {"doubletap", G::DoubleTap},
    };
    for (const auto& [text, gesture] : kNames)
        if (n == text) return gesture;
    return std::nullopt;
}

bool InputScript::Parse(const std::string& text, std::vector<ScriptedInput>& out) {
    std::vector<ScriptedInput> parsed;
    std::stringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        std::erase_if(entry, [](unsigned char c) { return std::isspace(c); });
        // Empty entries are dropped, so a trailing comma is accepted and an empty text succeeds
        // with an empty list.
        if (entry.empty()) continue;
        // Only the first colon ends the frame number. "40:Tap@200:650" gives frame 40 and name
        // "Tap@200:650", which then splits into "Tap" and the point 200, 650.
        const auto colon = entry.find(':');
        if (colon == std::string::npos) return false;
        ScriptedInput s;
        if (!ToInt(entry.substr(0, colon), s.frame) || s.frame < 0) return false;
        std::string name = entry.substr(colon + 1);
        if (const auto at = name.find('@'); at != std::string::npos) {
            const std::string point = name.substr(at + 1);
            const auto sep = point.find(':');
            int x = 0, y = 0;
            if (sep == std::string::npos || !ToInt(point.substr(0, sep), x) ||
                !ToInt(point.substr(sep + 1), y) || x < 0 || y < 0)
                return false;
            s.at = Vector2(static_cast<float>(x), static_cast<float>(y));
            name.resize(at);
        }
        s.key = KeyByName(name);
        if (s.key == Key::None) {
            s.gesture = GestureByName(name);
            if (!s.gesture) return false;
        } else if (s.at) {
            return false;  // a key has no place on the screen
        }
        parsed.push_back(s);
    }
    // Stable, so entries for the same frame keep the order they were written in.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    out = std::move(parsed);
    return true;
}

}  // namespace engine
