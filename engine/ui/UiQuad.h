#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct Texture;

// One quad of the 2D layer in screen pixels (origin bottom-left, y up, like
// touches): a solid colour, text coverage from the font atlas, or an image
// tinted by the colour. Most quads are rectangles; a radial fill makes
// four-cornered shapes, given corner by corner. Widgets produce these; the
// window back end sorts them by depth and draws them in batches.
struct UiQuad {
    enum class Fill : std::uint8_t { Solid, Text, Image };
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas corners; v0 belongs to the top edge y1
    Color color;
    Fill fill = Fill::Solid;
    bool polygon = false;              // corners below instead of the rectangle
    int depth = 0;                     // larger is drawn later, on top
    std::uint32_t order = 0;           // submission order, keeps equal depths stable
    const Texture* texture = nullptr;  // Fill::Image
    // Polygon corners in order round the shape (bottom-left, bottom-right, top-right, top-left for
    // a rectangle), with their image coordinates.
    std::array<Vector2, 4> corners{};
    std::array<Vector2, 4> cornerUvs{};
};

// Cuts the quads from `first` on to a screen rectangle: rectangles shrink (their image
// coordinates with them), shapes wholly outside go, shapes across the edge are kept whole.
void ClipQuads(std::vector<UiQuad>& quads, std::size_t first, float x0, float y0, float x1, float y1);

}  // namespace engine::ui
