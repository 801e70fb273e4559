// Sprites and textures: images found by atlas and name (a missing one drawn as a flat colour with one
// warning), fills along an edge and round the clock, sliced frames, and clipping of quads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/TextureCache.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Quads() asks a widget for its quads directly, with a default context, so a test can inspect them
// without drawing a frame. Warnings() counts the log entries of warning level that contain a
// fragment. Sprites from Add() are 200 x 200 and sit in the middle of the screen, around (640,
// 360).
class SpriteTest : public WorldFixture {
protected:
    UISprite& Add(const std::string& atlas, const std::string& name) {
        UISprite& s = world().CreateObject("Sprite").AddComponent<UISprite>();
        s.atlas = atlas;
        s.spriteName = name;
        s.size = {200, 200};
        return s;
    }
    std::vector<UiQuad> Quads(const UIWidget& w) {
        std::vector<UiQuad> out;
        w.AppendQuads(UIWidget::Context{}, out);
        return out;
    }
    int Warnings(const std::string& fragment) {
        int n = 0;
        for (const auto& e : world().log.Entries())
            n += e.level == Log::Level::Warning && e.message.find(fragment) != std::string::npos;
        return n;
    }
};

// Area of a quad (rectangle or four corners).
float Area(const UiQuad& q) {
    // A plain rectangle is width times height. A polygon uses the shoelace formula over its four
    // corners, and the absolute value makes the result the same for either winding. Corners that
    // coincide, as in a triangle, add nothing.
    if (!q.polygon) return (q.x1 - q.x0) * (q.y1 - q.y0);
    float a = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 p = q.corners[i], n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace

TEST_F(SpriteTest, ImagesAreFoundByAtlasOrNameAndMissingOnesAreFlatColours) {
    struct Case {
        const char* atlas;
        const char* sprite;
        bool image;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {"UI", "coin", true, nullptr},
        {"", "key", true, nullptr},
        {"", "", false, nullptr},  // a flat colour on purpose
        {"UI", "no_such_sprite", false, "Sprite not found: \"no_such_sprite\" in atlas UI"},
        {"NoSuchAtlas", "coin", false, "Atlas not found: Atlases/NoSuchAtlas.json"},
        {"", "no_such_image", false, "Image not found: Sprites/no_such_image.png"},
    };
    for (const Case& c : cases) {
        RestartWorld();
        UISprite& s = Add(c.atlas, c.sprite);
        // A second sprite with the same image: together with the three frames below it shows that
        // a missing image is reported once for all its users, not once per widget or per frame.
        UISprite& twin = Add(c.atlas, c.sprite);
        Step(3);
        const auto quads = Quads(s);
        ASSERT_EQ(quads.size(), 1u) << c.sprite << ": drawn either way, never invisible";
        EXPECT_EQ(quads[0].fill, c.image ? UiQuad::Fill::Image : UiQuad::Fill::Solid) << c.sprite;
        EXPECT_EQ(Quads(twin).size(), 1u);
        if (c.image) {
            ASSERT_NE(s.frame(), nullptr);
            EXPECT_EQ(s.frame()->pixelSize, Vector2(64, 64)) << c.sprite;
            // The quad must point at the very texture the frame holds, not at a copy.
            EXPECT_EQ(quads[0].texture, s.frame()->texture);
        }
        if (c.warning)
            EXPECT_EQ(Warnings(c.warning), 1) << "one warning, however often it is drawn";
        else
            EXPECT_EQ(world().log.Count(Log::Level::Warning), 0) << c.sprite;
        // A missing image counts as a warning and not as an error, so this holds for every case.
        ExpectNoErrors();
    }
}

// Checks the number of quads and, where it can be predicted, the area they cover. Inverting a fill
// or changing its direction may move the covered part but must not change its size.
TEST_F(SpriteTest, FillsCoverTheirShareOfTheSprite) {
    struct Case {
        UISprite::FillMethod method;
        bool clockwise, invert;
        float amount;
        int quads;
    };
    // A radial fill gives one quad for each quarter it touches: 0.6 of the circle is 2.4 quarters,
    // so 3 quads, while 0.1 stays within one. An amount of 0 gives no quads at all.
    const Case cases[] = {
        {UISprite::FillMethod::Horizontal, true, false, 0.3f, 1},
        {UISprite::FillMethod::Horizontal, true, true, 0.3f, 1},
        {UISprite::FillMethod::Vertical, true, false, 0.6f, 1},
        {UISprite::FillMethod::Radial360, true, false, 0.25f, 1},
        {UISprite::FillMethod::Radial360, true, false, 0.1f, 1},
        {UISprite::FillMethod::Radial360, false, false, 0.6f, 3},
        {UISprite::FillMethod::Radial360, true, false, 1.f, 4},
        {UISprite::FillMethod::Radial360, true, false, 0.f, 0},
    };
    for (const Case& c : cases) {
        UISprite& s = Add("UI", "dial");
        s.type = UISprite::Type::Filled;
        s.fillMethod = c.method;
        s.fillClockwise = c.clockwise;
        s.invertFill = c.invert;
        s.SetFillAmount(c.amount);
        const auto quads = Quads(s);
        ASSERT_EQ(int(quads.size()), c.quads) << c.amount;
        float area = 0;
        // For a horizontal fill of 0.3 the sum should be 200 * 200 * 0.3 = 12000. Radial amounts
        // that are whole quarters are held to the same rule, the others only to a positive area.
        for (const UiQuad& q : quads) area += Area(q);
        // Radial fills measure the angle in each quarter's own square: 10 % is not 10 % of the area.
        if (c.method != UISprite::FillMethod::Radial360 || std::fmod(c.amount * 4, 1.f) == 0.f)
            EXPECT_NEAR(area, 200 * 200 * c.amount, 1.f) << c.amount;
        else
            EXPECT_GT(area, 0.f);
    }
    // A quarter clockwise from twelve o'clock is the top-right quarter of the sprite (centre 640, 360).
    UISprite& clock = Add("UI", "dial");
    clock.type = UISprite::Type::Filled;
    clock.fillMethod = UISprite::FillMethod::Radial360;
    clock.SetFillAmount(0.25f);
    const UiQuad q = Quads(clock).at(0);
    // On the screen y grows upwards, so the top-right quarter has both coordinates at or above the
    // centre.
    for (const Vector2& p : q.corners) {
        EXPECT_GE(p.x, 640.f);
        EXPECT_GE(p.y, 360.f);
    }
    // NaN is ignored and the earlier 0.25 stays, while a number above the range is clamped to 1.
    clock.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(clock.fillAmount(), 0.25f);
    clock.SetFillAmount(7);
    EXPECT_FLOAT_EQ(clock.fillAmount(), 1.f);
}

// A sliced image is cut into a 3 x 3 grid, so quad 0 is a corner and quad 4 the middle. Only the
// middle row and column stretch with the widget.
TEST_F(SpriteTest, SlicedFrameKeepsItsCornersAndStretchesItsMiddle) {
    UISprite& panel = Add("UI", "frame");
    panel.type = UISprite::Type::Sliced;
    panel.size = {400, 100};
    const auto quads = Quads(panel);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].x1 - quads[0].x0, 16.f) << "the corner stays 16 pixels wide";
    EXPECT_FLOAT_EQ(quads[4].x1 - quads[4].x0, 400.f - 32.f) << "the middle takes the rest";
    float area = 0;
    for (const UiQuad& q : quads) area += Area(q);
    // The nine areas add up to the whole 400 x 100 panel, so the pieces leave no gap and do not
    // overlap.
    EXPECT_FLOAT_EQ(area, 400.f * 100.f);
    // Smaller than its corners: they shrink to fit instead of overlapping.
    panel.size = {20, 20};
    // Two 16-pixel corners need 32 pixels, but the panel is now 20 wide and high. The area must
    // come out as 20 * 20 = 400; corners kept at full size would cover more.
    area = 0;
    for (const UiQuad& q : Quads(panel)) area += Area(q);
    EXPECT_FLOAT_EQ(area, 400.f);
}

TEST_F(SpriteTest, TexturesLoadFromTemplatesAndClipKeepsTheImageInPlace) {
    const auto description = nlohmann::json::parse(R"({"name": "Back", "components": [
        {"type": "UITexture", "texture": "Textures/backdrop", "size": [100, 100], "uvRect": [0, 0, 1, 0.5]}]})");
    GameObject* g = world().InstantiateJson(description);
    ASSERT_NE(g, nullptr);
    const UITexture* t = g->GetComponent<UITexture>();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->frame(), nullptr);
    EXPECT_EQ(t->frame()->texture->path, "Textures/backdrop");
    std::vector<UiQuad> quads = Quads(*t);
    ASSERT_EQ(quads.size(), 1u);
    // The uvRect takes half of the image's height, so v runs from 0 to 0.5 over the whole quad.
    EXPECT_FLOAT_EQ(quads[0].v1, 0.5f);
    // Clip away the left and top halves: the image coordinates shrink with the rectangle.
    ClipQuads(quads, 0, 640, 0, 2000, 360);
    ASSERT_EQ(quads.size(), 1u);
    // The quad spans x 590..690 and y 310..410, and the clip cuts it at x 640 and y 360. Half the
    // width goes, so u0 moves from 0 to 0.5. The top edge y1 goes with v0, which moves halfway
    // along 0..0.5, to 0.25.
    EXPECT_FLOAT_EQ(quads[0].x0, 640.f);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].y1, 360.f);
    EXPECT_FLOAT_EQ(quads[0].v0, 0.25f);
    // Takes the quads left by the first clip. None of them reaches this corner of the screen, and
    // a quad with nothing left is removed from the vector instead of staying with no size.
    ClipQuads(quads, 0, 0, 0, 10, 10);
    EXPECT_TRUE(quads.empty()) << "wholly outside: gone";
    ExpectNoErrors();
}

// A button whose image is found draws it as nine sliced quads. With an empty name or a missing
// image it falls back to a single solid quad, so it can still be seen.
TEST_F(SpriteTest, ButtonFacesAreSlicedImagesOrFlatColours) {
    struct Case {
        const char* sprite;
        std::size_t quads;
        UiQuad::Fill fill;
    };
    const Case cases[] = {{"frame", 9, UiQuad::Fill::Image},
                          {"", 1, UiQuad::Fill::Solid},
                          {"missing_face", 1, UiQuad::Fill::Solid}};
    for (const Case& c : cases) {
        UIButton& b = world().CreateObject("Button").AddComponent<UIButton>();
        b.atlas = "UI";
        b.spriteName = c.sprite;
        b.size = {240, 80};
        const auto quads = Quads(b);
        ASSERT_EQ(quads.size(), c.quads) << c.sprite;
        EXPECT_EQ(quads[0].fill, c.fill) << c.sprite;
    }
    // Only the missing face is looked for here, and the message is the one a sprite gives for a
    // name its atlas lacks.
    EXPECT_EQ(Warnings("Sprite not found: \"missing_face\" in atlas UI"), 1);
}
