// A screen built from the widget toolkit, as the window draws it: a texture from the assets, a
// clock-like radial fill at a quarter, a scrolled list cut to its rectangle, and a model shown by
// the model layer over one panel and under a widget above its depth — and not by the main camera.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UISprite.h"
#include "window/WindowTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kModelLayer = 8;
const Color kMagenta(0.9f, 0.1f, 0.8f), kItem(0.2f, 0.7f, 0.3f), kCyan(0.1f, 0.9f, 0.9f);

bool Near(gl::Image::Pixel p, Color c, int tolerance = 40) {
    return std::abs(p.r - int(c.r * 255)) <= tolerance && std::abs(p.g - int(c.g * 255)) <= tolerance &&
           std::abs(p.b - int(c.b * 255)) <= tolerance;
}

class WidgetToolkitTest : public WindowTest {
protected:
    template <typename T>
    T& AddWidget(const std::string& name, Vector2 position, Vector2 size, int depth,
                 Transform* parent = nullptr) {
        T& w = world().CreateObject(name, parent).template AddComponent<T>();
        w.anchor = {0, 0};
        w.pivot = {0, 0};
        w.position = position;
        w.size = size;
        w.depth = depth;
        return w;
    }
};

}  // namespace

TEST_F(WidgetToolkitTest, ScreenShowsTextureRadialFillScrolledListAndModel) {
    world().physics.SetLayerName(kModelLayer, "3DGUI");
    AddCamera({0, 0, -10}, {0, 0, 0});
    AddLight({0, -1, 0.5f});

    // A texture: the backdrop image, blue at its top and green at its bottom (x 40..340, y 60..660).
    UITexture& backdrop = AddWidget<UITexture>("Backdrop", {40, 60}, {300, 600}, 0);
    backdrop.texture = "Textures/backdrop";

    // A quarter of a red dial, filled clockwise from twelve o'clock (centre 490, 360).
    UISprite& clock = AddWidget<UISprite>("Clock", {390, 260}, {200, 200}, 0);
    clock.atlas = "UI";
    clock.spriteName = "dial";
    clock.color = Color(0.9f, 0.1f, 0.1f);
    clock.type = UISprite::Type::Filled;
    clock.fillMethod = UISprite::FillMethod::Radial360;
    clock.SetFillAmount(0.25f);

    // A list (x 900..1200, y 110..610) of ten 100-high items, scrolled by 150.
    UIScrollList& list = AddWidget<UIScrollList>("List", {900, 110}, {300, 500}, 1);
    for (int i = 0; i < 10; ++i) {
        UISprite& item =
            world().CreateObject("Item" + std::to_string(i), &list.transform()).AddComponent<UISprite>();
        item.anchor = {0.5f, 1};
        item.pivot = {0.5f, 1};
        item.position = {0, -100.f * float(i) - 5};
        item.size = {280, 90};
        item.depth = 2;
        item.color = i == 3 ? kMagenta : kItem;
    }

    // A grey panel under the model, the model on its layer, and a black dot above the model's depth.
    AddWidget<UISprite>("Panel", {440, 20}, {400, 200}, 0).color = Color(0.5f, 0.5f, 0.5f);
    GameObject& modelCamera = world().CreateObject("ModelCamera");
    modelCamera.transform().SetPosition({30, 3.85f, -10});
    modelCamera.transform().LookAt({30, 3.85f, 0});
    Camera& models = modelCamera.AddComponent<Camera>();
    models.overlay = true;
    models.uiDepth = 10;
    models.cullingMask = 1u << kModelLayer;
    MeshRenderer& prize = AddMesh("Prize", MeshRenderer::Mesh::Sphere, {30, 0, 0}, {2, 2, 2}, kCyan);
    prize.unlit = true;
    prize.gameObject().layer = kModelLayer;
    world().MakeCurrent();
    const Vector3 at = models.WorldToScreenPoint({30, 0, 0});
    const int mx = int(at.x), my = 720 - int(at.y);
    AddWidget<UISprite>("Dot", {at.x - 10, at.y - 10}, {20, 20}, 20).color = Color(0, 0, 0);

    Step();
    list.SetScroll(150, UIWidget::Context{});
    const gl::Image image = Shoot("toolkit.png", 3);
    ASSERT_EQ(image.width, 1280);

    // Texture: the image's top row at the top of the widget, its bottom row at the bottom.
    const auto top = image.At(190, 64), bottom = image.At(190, 655);
    EXPECT_GT(top.b, 170);
    EXPECT_LT(top.g, 110);
    EXPECT_GT(bottom.g, 150);

    // Radial fill: the top-right quarter of the dial is red, the other three are not.
    EXPECT_TRUE(Near(image.At(540, 310), clock.color)) << "top right";
    EXPECT_FALSE(Near(image.At(440, 310), clock.color)) << "top left";
    EXPECT_FALSE(Near(image.At(540, 410), clock.color)) << "bottom right";
    EXPECT_FALSE(Near(image.At(440, 410), clock.color)) << "bottom left";

    // List scrolled by 150: item 3 at y 360..450, item 1 cut off at the list's top edge (y 610).
    EXPECT_TRUE(Near(image.At(1050, 720 - 405), kMagenta)) << "item 3 moved up into view";
    EXPECT_TRUE(Near(image.At(1050, 720 - 590), kItem)) << "item 1 inside the list";
    EXPECT_FALSE(Near(image.At(1050, 720 - 630), kItem)) << "item 1 clipped above the list";
    EXPECT_FALSE(Near(image.At(1050, 720 - 690), kItem)) << "item 0 clipped";

    // Model: cyan over the grey panel, under the black dot; the main camera did not draw it too.
    EXPECT_TRUE(Near(image.At(mx + 30, my), kCyan)) << "the model over the panel";
    EXPECT_TRUE(Near(image.At(mx, my), Color(0, 0, 0))) << "the dot above the model's depth";
    EXPECT_TRUE(Near(image.At(mx + 150, my), Color(0.5f, 0.5f, 0.5f))) << "the panel beside it";
    int x = 0, y = 0;
    PixelOf({30, 0, 0}, x, y);
    EXPECT_FALSE(Near(image.At(x, y), kCyan)) << "the main camera leaves the model layer alone";
    ExpectNoErrors();
}
