#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine::ui {

// One quad of the 2D layer in screen pixels (origin bottom-left, y up, like
// touches), either a solid colour or text coverage from the font atlas.
// Widgets produce these; the window back end sorts them by depth and draws
// them in one batch.
struct UiQuad {
    enum class Fill : std::uint8_t { Solid, Text };
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas corners; v0 belongs to the top edge y1
    Color color;
    Fill fill = Fill::Solid;
    int depth = 0;            // larger is drawn later, on top
    std::uint32_t order = 0;  // submission order, keeps equal depths stable
};

}  // namespace engine::ui
