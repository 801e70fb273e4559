#pragma once
// A colour as four bytes (red, green, blue, alpha), the form the outfit and helmet-theme tables
// store for their buttons.
#include <cstdint>

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};
