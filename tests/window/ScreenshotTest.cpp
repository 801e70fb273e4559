// What a frame shows: the sky gradient behind everything, a box lit from above (its top brighter
// than its side), a text label drawn from the shipped font, and parked objects left out.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

int DarkPixels(const gl::Image& image, int x0, int y0, int x1, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = image.At(x, y);
            if (p.r + p.g + p.b < 120) ++dark;
        }
    return dark;
}

}  // namespace

TEST_F(WindowTest, FrameShowsSkyGradientLitBoxAndLabel) {
    world().render.skyTop = Color(0.1f, 0.2f, 0.8f);
    world().render.skyBottom = Color(0.95f, 0.9f, 0.7f);
    world().render.ambient = Color(0.25f, 0.25f, 0.25f);
    AddCamera({0, 2.5f, -7}, {0, 1, 0});
    AddLight({0.f, -1.f, 0.25f});
    AddMesh("Box", MeshRenderer::Mesh::Box, {0, 0, 0}, {2, 2, 2}, Color(0.9f, 0.1f, 0.1f));
    // Parked: would cover the whole view if it were drawn.
    AddMesh("Parked", MeshRenderer::Mesh::Box, {0, -1000, 0}, {5000, 5000, 5000}, Color(0, 1, 0));

    AddCornerLabel().alignment = ui::UILabel::Alignment::Left;

    const gl::Image image = Shoot("frame.png", 3);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Sky: blue at the top right corner, warmer towards the bottom, changing smoothly in between.
    const auto top = image.At(1200, 5), middle = image.At(1200, 200);
    EXPECT_GT(top.b, top.r + 60) << "top of the sky should be the top colour";
    EXPECT_GT(middle.r, top.r + 40) << "the sky should grade towards the bottom colour";
    EXPECT_GT(middle.g, top.g + 20);

    // Box: red, and its top face (towards the light) brighter than its front face.
    int tx, ty, fx, fy;
    PixelOf({0, 1, 0}, tx, ty);
    PixelOf({0, 0, -1}, fx, fy);
    ty += 6;  // just inside the top face's near edge
    const auto topFace = image.At(tx, ty), frontFace = image.At(fx, fy);
    EXPECT_GT(topFace.r, 150);
    EXPECT_LT(topFace.g, 80);
    EXPECT_GT(frontFace.r, 40);
    EXPECT_GT(Brightness(image, tx, ty), Brightness(image, fx, fy) + 20) << "the lit face should be brighter";

    // Label: dark glyph pixels where the label is, none in the same-sized sky patch beside it.
    const int inLabel = DarkPixels(image, 20, 20, 420, 110);
    const int besideLabel = DarkPixels(image, 800, 20, 1200, 110);
    EXPECT_GT(inLabel, 1500);
    EXPECT_EQ(besideLabel, 0);

    // Nothing green: the parked box was not drawn.
    int green = 0;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const auto p = image.At(x, y);
            if (p.g > 200 && p.r < 80 && p.b < 80) ++green;
        }
    EXPECT_EQ(green, 0);
}

TEST_F(WindowTest, ScreenToWorldPointLandsWhereTheObjectIsDrawn) {
    // What the game converts from a screen position (swipes, effects placed at a touch) must be
    // drawn at that same position, left and right and up and down alike.
    Camera& camera = AddCamera({0, 4, -10}, {0, 2, 10}, 40.f);
    AddLight({0, -1, 0.3f});
    struct Case {
        float x, y;  // screen pixels, y up
        Color color;
    };
    const Case cases[] = {
        {200, 500, Color(1, 0, 0)}, {1100, 150, Color(0, 1, 0)}, {640, 650, Color(0, 0, 1)}};
    world().MakeCurrent();
    world().input.screenWidth = 1280;
    world().input.screenHeight = 720;
    for (const Case& c : cases) {
        const Vector3 p = camera.ScreenToWorldPoint({c.x, c.y, 12});
        MeshRenderer& r = AddMesh("Marker", MeshRenderer::Mesh::Sphere, p, {0.6f, 0.6f, 0.6f}, c.color);
        r.unlit = true;
    }
    const gl::Image image = Shoot("markers.png", 2);
    for (const Case& c : cases) {
        const auto px = image.At(int(c.x), 720 - int(c.y));
        EXPECT_NEAR(px.r, c.color.r * 255, 30) << c.x << "," << c.y;
        EXPECT_NEAR(px.g, c.color.g * 255, 30) << c.x << "," << c.y;
        EXPECT_NEAR(px.b, c.color.b * 255, 30) << c.x << "," << c.y;
    }
}
