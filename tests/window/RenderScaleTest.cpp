// --render-scale: the 3D scene drawn at half the window's resolution and stretched over it looks the
// same (colours of the sky and of a lit box), its edges soften the way a scaled-up picture does,
// and the 2D layer over it stays at full resolution.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

int ChannelGap(const gl::Image::Pixel& a, const gl::Image::Pixel& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Pixels along row `y` from x0 to x1 that differ from both neighbours: the in-between shades a
// stretched picture puts on an edge, which a hard edge drawn at full resolution does not have.
int SoftPixels(const gl::Image& image, int y, int x0, int x1) {
    int soft = 0;
    for (int x = x0; x < x1; ++x) {
        const auto p = image.At(x, y);
        if (ChannelGap(p, image.At(x - 1, y)) > 12 && ChannelGap(p, image.At(x + 1, y)) > 12) ++soft;
    }
    return soft;
}

}  // namespace

TEST_F(WindowTest, SceneAtHalfResolutionLooksTheSameAndWidgetsStaySharp) {
    world().render.skyTop = Color(0.1f, 0.2f, 0.8f);
    world().render.skyBottom = Color(0.95f, 0.9f, 0.7f);
    AddCamera({0, 2.5f, -7}, {0, 1, 0});
    AddLight({0.f, -1.f, 0.25f});
    AddMesh("Box", MeshRenderer::Mesh::Box, {0, 0, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
    AddCornerLabel();

    const gl::Image full = Shoot("full.png", 3);
    sdl::WindowOptions half;
    half.renderScale = 0.5f;
    const gl::Image scaled = Shoot("half.png", 3, half);
    ASSERT_EQ(scaled.width, full.width);
    ASSERT_EQ(scaled.height, full.height);

    int cx, cy;
    PixelOf({0, 0, -1}, cx, cy);
    // clang-format off
    const struct { const char* what; int x, y; } samples[] = {
        {"sky, top",    1200, 5},
        {"sky, middle", 1200, 200},
        {"box face",    cx,   cy},
    };
    // clang-format on
    for (const auto& s : samples) EXPECT_LE(ChannelGap(full.At(s.x, s.y), scaled.At(s.x, s.y)), 6) << s.what;

    // The box's sides: hard at full resolution, softened when stretched.
    int hardEdge = 0, softEdge = 0;
    for (int y = cy - 20; y <= cy + 20; y += 4) {
        hardEdge += SoftPixels(full, y, 300, 980);
        softEdge += SoftPixels(scaled, y, 300, 980);
    }
    EXPECT_EQ(hardEdge, 0);
    EXPECT_GT(softEdge, 10);

    // The label: the same glyph pixels at both scales (only the sky behind them was stretched).
    int glyphDifferences = 0;
    for (int y = 20; y < 110; ++y)
        for (int x = 20; x < 420; ++x) glyphDifferences += ChannelGap(full.At(x, y), scaled.At(x, y)) > 16;
    EXPECT_LT(glyphDifferences, 20);
}
