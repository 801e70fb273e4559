// The track pickups side by side, as a player meets them: each has a look of its own, so no two
// show the same colours in their square of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

struct MeanColour {
    float r = 0, g = 0, b = 0;
};

// The mean colour of the pixels that differ from the background in a square around (x, y).
MeanColour Figure(const gl::Image& image, int x, int y, int radius, gl::Image::Pixel background) {
    MeanColour m;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const auto p = image.At(x + dx, y + dy);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) <
                30)
                continue;
            m.r += float(p.r);
            m.g += float(p.g);
            m.b += float(p.b);
            ++n;
        }
    if (n > 0) m = {m.r / float(n), m.g / float(n), m.b / float(n)};
    return m;
}

}  // namespace

class PickupLookTest : public WindowTest {};

TEST_F(PickupLookTest, EveryPickupHasAColourAndShapeOfItsOwn) {
    const std::vector<std::string> kinds = {
        "CoinMagnet", "DoubleMultiplier", "Flypack", "SpringJump", "SuperShoes",
        "Chest",      "SuperChest",       "Gem",     "Helmet",     "DailyLetter"};
    const auto x = [&](std::size_t i) { return (float(i) - float(kinds.size() - 1) / 2.f) * 10.f; };
    AddCamera({0, 5, -90}, {0, 5, 0}, 40);
    AddLight({0.3f, -1, 0.6f});
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        GameObject* g = world().Instantiate("Prefabs/Pickups/" + kinds[i]);
        ASSERT_NE(g, nullptr) << kinds[i];
        g->transform().SetPosition({x(i), 0, 0});
        if (Transform* glow = g->transform().Find("glow")) glow->gameObject().SetActive(false);
    }
    const gl::Image image = Shoot("pickups.png", 3);
    const auto background = image.At(2, 2);
    std::vector<MeanColour> looks;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        int px = 0, py = 0;
        PixelOf({x(i), 5, 0}, px, py);
        looks.push_back(Figure(image, px, py, 32, background));
    }
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            const float d = std::abs(looks[a].r - looks[b].r) + std::abs(looks[a].g - looks[b].g) +
                            std::abs(looks[a].b - looks[b].b);
            EXPECT_GT(d, 40.f) << kinds[a] << " and " << kinds[b] << " look alike";
        }
}
