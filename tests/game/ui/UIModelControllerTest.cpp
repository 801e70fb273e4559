// Models on screen anchors: the runner dressed as in the run, helmets with the models of their themes,
// a model fitted inside its widget whatever the window and the turn, and turns on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "game/app/Layers.h"
#include "game/data/HelmetThemes.h"
#include "game/ui/UIModelController.h"
#include "support/WorldFixture.h"

namespace {

using Anchor = UIModelController::Anchor;
using CT = Characters::CharacterType;
using engine::Vector3;

// Checks models on screen anchors through their scene objects, without comparing pixels. An anchor
// holds one model at a time beside its own camera, "ModelCamera". A test shows a runner or helmet,
// may place and turn it, then reads transforms, colours, layers and the camera. Each new Show
// replaces the anchor's model, so a pointer to the old one must not be kept, and the helpers fetch
// the current model on every call.
class UIModelControllerTest : public WorldFixture {
public:
    void SetUp() override {
        WorldFixture::SetUp();
        // The run's attachments carry the helmets' theme sets.
        ASSERT_NE(world().Instantiate("Prefabs/CharacterPowerups"), nullptr);
        models = &world().CreateObject("UIModelController").AddComponent<UIModelController>();
        Step();
    }
    engine::Camera* CameraOf(Anchor a) {
        // The camera is reached through the model's parent, so this gives null as soon as the
        // anchor has no model, even though the camera still exists.
        engine::GameObject* anchor =
            models->Model(a) ? &models->Model(a)->transform().parent()->gameObject() : nullptr;
        engine::Transform* cam = anchor ? anchor->transform().Find("ModelCamera") : nullptr;
        return cam ? cam->gameObject().GetComponent<engine::Camera>() : nullptr;
    }
    // The screen rectangle the model's meshes cover, seen through the anchor's camera.
    engine::ui::UIWidget::Rect Covered(Anchor a) {
        engine::Camera* camera = CameraOf(a);
        // The rectangle starts inside out, so the first point sets all four sides. A model without
        // meshes would leave it so: it would pass the inside checks, but its negative size fails
        // the check that the widget is filled.
        engine::ui::UIWidget::Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (engine::MeshRenderer* m : models->Model(a)->GetComponentsInChildren<engine::MeshRenderer>())
            for (int c = 0; c < 8; ++c) {
                // The three bits of c pick a corner of a unit cube around the origin: c = 5 is
                // binary 101 and gives (0.5, -0.5, 0.5).
                const Vector3 unit((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
                // The mesh's own scale and offset come first, then the object's transform, then
                // the camera's projection; all eight corners are needed because a turned box can
                // reach furthest with any of them.
                const Vector3 p = camera->WorldToScreenPoint(
                    m->transform().TransformPoint(m->meshOffset + m->meshScale * unit));
                r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y);
                r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
            }
        return r;
    }
    UIModelController* models = nullptr;
};

TEST_F(UIModelControllerTest, ARunnerIsTheRunsFigureDressedForItsOutfitOnTheModelLayer) {
    // clang-format off
    struct Case { CT character; int outfit; };
    // The expected colours come from Variant with the same outfit number, so even for outfit 9 the
    // model only has to agree with the look's own choice.
    const Case cases[] = {{CT::dash, 0}, {CT::dash, 1}, {CT::bruno, 1}, {CT::dash, 9}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Characters::ToString(c.character)) + " outfit " + std::to_string(c.outfit));
        // Null in the first case, afterwards the model of the case before.
        engine::GameObject* before = models->Model(Anchor::Character);
        engine::GameObject* model = models->ShowCharacter(Anchor::Character, c.character, c.outfit);
        ASSERT_NE(model, nullptr);
        // The old model is only marked for destruction, and no frame runs in this loop, so its
        // pointer can still be read here.
        if (before) EXPECT_TRUE(before->pendingDestroy());
        const auto look = CharacterLook::Load(Characters::Instance().Find(c.character)->modelName);
        ASSERT_TRUE(look);
        engine::Transform* body = model->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        const engine::Color top = body->gameObject().GetComponent<engine::MeshRenderer>()->color;
        EXPECT_EQ(top.r, look->Variant(c.outfit).top.r);
        EXPECT_EQ(top.g, look->Variant(c.outfit).top.g);
        // Checks the layer on the children too, not just the root; returning true lets the walk go
        // on.
        model->VisitSubtree(true, [](engine::GameObject& g) {
            EXPECT_EQ(g.layer, Layers::k3DGUI) << g.name;
            return true;
        });
        ASSERT_NE(CameraOf(Anchor::Character), nullptr);
        EXPECT_TRUE(CameraOf(Anchor::Character)->isActiveAndEnabled());
    }
    // Taken before ClearModel, because CameraOf finds nothing once the model is gone. The camera
    // itself remains and is only switched off.
    engine::Camera* camera = CameraOf(Anchor::Character);
    models->ClearModel(Anchor::Character);
    EXPECT_EQ(models->Model(Anchor::Character), nullptr);
    EXPECT_FALSE(camera->isActiveAndEnabled());

    // A character without a row shows nothing, says so, and leaves no stale model behind.
    models->ShowCharacter(Anchor::GameOver, CT::dash, 0);
    EXPECT_EQ(models->ShowCharacter(Anchor::GameOver, CT::none, 0), nullptr);
    EXPECT_EQ(models->Model(Anchor::GameOver), nullptr);
    EXPECT_TRUE(world().log.Contains("No character row for none"));
}

TEST_F(UIModelControllerTest, AHelmetShowsTheModelsOfTheThemesShownByTheRunsRule) {
    // Looks at the current model each time, since every ShowHelmet puts a new one in place.
    auto hasPart = [&](const char* name) {
        engine::GameObject* m = models->Model(Anchor::Character);
        return m && m->transform().Find(name) != nullptr;
    };
    // The classic board's first theme adds sparkles; the hotrod's second leaves the base set out.
    ASSERT_NE(models->ShowHelmet(Anchor::Character, Helmets::HelmType::normal, false, false), nullptr);
    // The two flags of ShowHelmet switch the first and second theme. With both off the sparkles
    // must be missing, which gives the next check its meaning.
    EXPECT_FALSE(hasPart("Sparkles"));
    ASSERT_NE(models->ShowHelmet(Anchor::Character, Helmets::HelmType::normal, true, false), nullptr);
    EXPECT_TRUE(hasPart("Sparkles"));
    ASSERT_NE(models->ShowHelmet(Anchor::Character, Helmets::HelmType::hotrod, true, false), nullptr);
    EXPECT_TRUE(hasPart("Sparkles"));
    models->Model(Anchor::Character)->VisitSubtree(true, [](engine::GameObject& g) {
        EXPECT_EQ(g.layer, Layers::k3DGUI) << g.name;
        return true;
    });
    // A theme switched on paints the board's main colour (the second theme over the first); the
    // stripe keeps its own.
    auto colour = [&](const char* part) {
        return models->Model(Anchor::Character)
            ->transform()
            .Find(part)
            ->gameObject()
            .GetComponent<engine::MeshRenderer>()
            ->color;
    };
    const auto* second = HelmetThemes::Instance().GetTheme(Helmets::HelmType::normal, 2);
    ASSERT_NE(second, nullptr);
    // The comma operator shows the bare board first and then yields its deck colour. The colour is
    // copied, so it outlives the model that the loop below replaces.
    const engine::Color plain =
        (models->ShowHelmet(Anchor::Character, Helmets::HelmType::normal, false, false), colour("deck"));
    // With the second theme on, the first may be off or on: the second's colour has to win either
    // way.
    for (bool first : {false, true}) {
        models->ShowHelmet(Anchor::Character, Helmets::HelmType::normal, first, true);
        // Theme colours run from 0 to 255 and mesh colours from 0 to 1, hence the division.
        EXPECT_NEAR(colour("deck").r, second->buttonBgColor.r / 255.f, 1e-4f);
        EXPECT_NEAR(colour("nose").g, second->buttonBgColor.g / 255.f, 1e-4f);
        // Differing from the bare board shows that the deck was really repainted and did not have
        // the theme's colour all along.
        EXPECT_NE(colour("deck").b, plain.b);
        EXPECT_EQ(colour("stripe").r, 1.f);
    }
    EXPECT_EQ(models->ShowHelmet(Anchor::Character, Helmets::HelmType::notset, false, false), nullptr);
    EXPECT_TRUE(world().log.Contains("No helmet model for notset"));
}

TEST_F(UIModelControllerTest, AModelStaysInsideItsWidgetWhateverTheWindowAndTheTurn) {
    engine::GameObject& page = world().CreateObject("Page");
    page.AddComponent<engine::ui::UIPanel>().depth = 10;
    engine::GameObject& frameObject = world().CreateObject("Frame", &page.transform());
    auto& frame = frameObject.AddComponent<engine::ui::UISprite>();
    frame.depth = 2;
    // clang-format off
    struct Case { int w, h; engine::Vector2 anchor, position, size; float turn, tilt; bool helmet; };
    // The cases mix wide and tall windows, centred and corner anchors, runners and helmets, with
    // turns up to 135 degrees and tilts up to 35.
    const Case cases[] = {
        {1280, 720,  {0.5f, 0.5f}, {-250, -40}, {520, 460}, 0,   0,  false},
        {1280, 720,  {0.5f, 0.5f}, {-250, -40}, {520, 460}, 90,  20, true},
        {1920, 1080, {0.5f, 0.5f}, {-250, -40}, {520, 460}, 45,  0,  true},
        {720,  1280, {0.5f, 0.5f}, {0, 200},    {600, 300}, 30,  10, false},
        {1280, 720,  {0, 1},       {200, -200}, {200, 400}, 135, 35, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " turn " + std::to_string(c.turn));
        // The window size is set before the model is placed and is used again in the context
        // below, so the fit and the expected rectangle refer to the same screen.
        world().input.screenWidth = c.w;
        world().input.screenHeight = c.h;
        frame.anchor = c.anchor;
        frame.position = c.position;
        frame.size = c.size;
        if (c.helmet)
            models->ShowHelmet(Anchor::Character, Helmets::HelmType::bouncer, false, true);
        else
            models->ShowCharacter(Anchor::Character, CT::bruno, 0);
        // The turn and tilt come after the placing and no frame runs before the measurement, so
        // the fit must hold for angles set later.
        models->PlaceOnWidget(Anchor::Character, &frame);
        models->SetTurn(Anchor::Character, c.turn);
        models->SetTilt(Anchor::Character, c.tilt);
        const engine::ui::UIWidget::Context context{c.w, c.h, nullptr};
        const auto want = frame.ScreenRect(context);
        const auto got = Covered(Anchor::Character);
        // One pixel of slack on each side allows for rounding.
        EXPECT_GE(got.x0, want.x0 - 1);
        EXPECT_LE(got.x1, want.x1 + 1);
        EXPECT_GE(got.y0, want.y0 - 1);
        EXPECT_LE(got.y1, want.y1 + 1);
        // It fills the widget along one side at least.
        EXPECT_GT(std::max(got.width() / want.width(), got.height() / want.height()), 0.6f);
        // The panel's depth counts in thousands and the widget's in ones: 10 * 1000 + 2 = 10002
        // for the frame, and the model's camera comes one above it, at 10003.
        EXPECT_EQ(CameraOf(Anchor::Character)->uiDepth, 10 * 1000 + 2 + 1);
    }
}

TEST_F(UIModelControllerTest, TurnsRunOnRealTimeAndASpinEasesOutToTheTurn) {
    models->ShowCharacter(Anchor::Character, CT::dash, 0);
    world().clock.timeScale = 0;  // a frozen game still turns its models
    models->SetIdleTurn(Anchor::Character, 90);
    StepSeconds(1);
    // 90 degrees a second for one second. The slack of 3 degrees is two frames' worth at 60 frames
    // a second.
    EXPECT_NEAR(models->Turn(Anchor::Character), 90, 3);
    // The idle turn is stopped and the angle put back to 0, so that only the spin moves the model
    // from here on.
    models->SetIdleTurn(Anchor::Character, 0);
    models->SetTurn(Anchor::Character, 0);

    auto yaw = [&] {
        // Turns the forward axis by the model's rotation and measures its angle about the
        // vertical. The result lies between -180 and 180, and facing the viewer can read as either
        // end, hence the absolute values.
        const Vector3 f = models->Model(Anchor::Character)->transform().localRotation() * Vector3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    };
    EXPECT_NEAR(std::abs(yaw()), 180, 0.5f);  // facing the viewer
    // The spin starts 90 degrees short of the resting turn, at 180 - 90 = 90, and the model takes
    // that angle at once, before any frame.
    models->Spin(Anchor::Character, -90, 0.5f);
    EXPECT_NEAR(yaw(), 90, 0.5f);
    StepSeconds(0.25f);
    const float midway = yaw();
    // Halfway through, a steady motion would stand at 135; an eased one need not, so only the two
    // ends are checked.
    EXPECT_GT(midway, 90);
    EXPECT_LT(midway, 180);
    // 0.25 + 0.5 = 0.75 s is past the spin's 0.5 s, so the model must be at rest facing the viewer
    // again, without overshooting.
    StepSeconds(0.5f);
    EXPECT_NEAR(std::abs(yaw()), 180, 0.5f);
}

}  // namespace
