#pragma once
// The helmet types: the board-like helmets the character can ride. The enumerator names are the keys
// of the helmet tables and of the save file, so they never change once shipped.
#include <cstdint>
#include <optional>
#include <string_view>

class Helmets {
public:
    enum class HelmType : std::int32_t {
        notset = 0,
        normal = 1,
        bouncer = 2,
        stubby = 3,
        hotrod = 4,
        twinjet = 5,
        blink = 6,
        shiny = 7,
        retro = 8,
        rocket = 9,
        skater = 10,
        daisy = 11,
        ninja = 12,
        glider = 13,
    };
    // The helmet whose speed boost is switched off during a flight.
    static constexpr HelmType HighSpeedType = HelmType::rocket;
    // The helmet whose gliding holds the long-range coin magnet.
    static constexpr HelmType GliderType = HelmType::glider;

    static std::string_view ToString(HelmType type);
    // Case-insensitive; nothing for an unknown name.
    static std::optional<HelmType> Parse(std::string_view name);
};
