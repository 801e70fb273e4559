/*
 * Translates helmet types to their names and back through one table in which a name's index is its
 * enum value. ToString indexes it directly and Parse searches it from the front.
 */
#include "game/pickups/Helmets.h"

#include <array>
#include <cctype>

namespace {
// The order must match HelmType: index 9 holds "rocket" because HelmType::rocket is 9. A new type
// needs its name at the same position.
constexpr std::array<std::string_view, 14> kNames{"notset",  "normal", "bouncer", "stubby", "hotrod",
                                                  "twinjet", "blink",  "shiny",   "retro",  "rocket",
                                                  "skater",  "daisy",  "ninja",   "glider"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string_view Helmets::ToString(HelmType type) {
    const int i = int(type);
    return i >= 0 && i < int(kNames.size()) ? kNames[i] : std::string_view{};
}

std::optional<Helmets::HelmType> Helmets::Parse(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return HelmType(int(i));
    return std::nullopt;
}
