/*
 * Maps a browser key code to the engine's key: letters and digits by arithmetic, the others by a
 * scan of a small table.
 */
#include "engine/backend/web/BrowserKeys.h"

#include <array>
#include <utility>

namespace engine::web {

Key KeyForCode(std::string_view code) {
    // The length is tested first, so code[3] exists. "KeyC" gives Key::A + 2, which relies on the
    // letters being consecutive in Key; digits need the same from Num0.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
    // clang-format off
    static constexpr std::array<std::pair<std::string_view, Key>, 16> kNamed{{
        {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},   {"Space", Key::Space},      {"Enter", Key::Return},
        {"NumpadEnter", Key::Return}, {"Escape", Key::Escape},  {"BrowserBack", Key::Escape},
        {"Home", Key::Home},        {"Tab", Key::Tab},          {"Backspace", Key::Backspace},
        {"F1", Key::F1},            {"F2", Key::F2},            {"F11", Key::F11},
        {"F12", Key::F12},
    }};
    // clang-format on
    for (const auto& [name, key] : kNamed) {
        // The match is exact and case-sensitive.
        if (name == code) return key;
    }
    return Key::None;
}

}  // namespace engine::web
