// The model layer: an overlay camera draws the objects on its layers and the main camera leaves
// them to it; the main camera is never an overlay one; the mask loads by layer names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"
#ifdef LANEWAY_HAS_WINDOW
#include "engine/render/gl/SceneCollector.h"
#endif

using namespace engine;

namespace {

// Layer numbers double as bit positions in a culling mask: layer 8 is 0x100, layer 9 is 0x200,
// both together 0x300.
constexpr int kModels = 8, kCelebration = 9;

class ModelLayerTest : public WorldFixture {
protected:
    // The names must be registered before a camera is loaded from JSON, because its mask is given
    // by these names and they are looked up during loading.
    void SetUp() override {
        WorldFixture::SetUp();
        world().physics.SetLayerName(kModels, "3DGUI");
        world().physics.SetLayerName(kCelebration, "CELEBRATION");
    }
    // Builds a camera set back on the z axis. In the mask, bit n stands for layer n.
    Camera& AddCamera(const std::string& name, bool overlay, std::uint32_t mask) {
        GameObject& g = world().CreateObject(name);
        g.transform().SetPosition({0, 0, -10});
        Camera& c = g.AddComponent<Camera>();
        c.overlay = overlay;
        c.cullingMask = mask;
        return c;
    }
    // The renderer gets no mesh or material here. The collector test only counts which view each
    // draw goes to.
    MeshRenderer& AddMesh(const std::string& name, int layer) {
        GameObject& g = world().CreateObject(name);
        g.layer = layer;
        return g.AddComponent<MeshRenderer>();
    }
};

}  // namespace

// OverlayLayers joins the masks of the enabled overlay cameras, and Draws takes that set as its
// second argument. The main camera has to skip the layers in it although its own mask holds them,
// while an overlay camera goes by its own mask.
TEST_F(ModelLayerTest, OverlayCamerasTakeTheirLayersFromTheMainCamera) {
    Camera& main = AddCamera("Main", false, Camera::kEverything);
    main.gameObject().tag = "MainCamera";
    Camera& models = AddCamera("Models", true, (1u << kModels) | (1u << kCelebration));
    EXPECT_EQ(Camera::Main(), &main);
    EXPECT_EQ(Camera::OverlayLayers(), (1u << kModels) | (1u << kCelebration));

    struct Case {
        int layer;
        bool byMain, byModels;
    };
    // Layer 3 is neither 8 nor 9, so it stays with the main camera like layer 0. Layers 8 and 9
    // are in both masks and go to the model camera alone.
    const Case cases[] = {
        {0, true, false}, {kModels, false, true}, {kCelebration, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(main.Draws(c.layer, Camera::OverlayLayers()), c.byMain) << c.layer;
        EXPECT_EQ(models.Draws(c.layer, Camera::OverlayLayers()), c.byModels) << c.layer;
    }
    // With the model camera off, the main camera draws everything again.
    models.SetEnabled(false);
    // A disabled overlay camera no longer claims its layers, otherwise its objects would be drawn
    // by nobody.
    EXPECT_EQ(Camera::OverlayLayers(), 0u);
    EXPECT_TRUE(main.Draws(kModels, Camera::OverlayLayers()));
    // An overlay camera is never the main one, even alone and tagged.
    main.gameObject().SetActive(false);
    // Switched on again so that the null result below comes from being an overlay camera and not
    // from being disabled.
    models.SetEnabled(true);
    models.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(ModelLayerTest, MaskLoadsByLayerNames) {
    // "Nope" is not a registered layer. It costs one log message, and the two known names still
    // give 0x300.
    const auto description = nlohmann::json::parse(R"({"name": "ModelCamera", "components": [
        {"type": "Camera", "overlay": true, "uiDepth": 4000, "cullingMask": ["3DGUI", "CELEBRATION", "Nope"]}]})");
    GameObject* g = world().InstantiateJson(description);
    ASSERT_NE(g, nullptr);
    const Camera* c = g->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->overlay);
    EXPECT_EQ(c->uiDepth, 4000);
    EXPECT_EQ(c->cullingMask, (1u << kModels) | (1u << kCelebration));
    EXPECT_TRUE(world().log.Contains("Camera culling mask: unknown layer \"Nope\""));
}

#ifdef LANEWAY_HAS_WINDOW
// View 0 is the main camera and view 1 the first overlay camera, whose settings are in
// list.models[0]. The track on layer 0 belongs to the first view, the prize on layer 8 to the
// second.
TEST_F(ModelLayerTest, CollectorSendsEachMeshToTheViewsThatDrawIt) {
    AddCamera("Main", false, Camera::kEverything).gameObject().tag = "MainCamera";
    Camera& models = AddCamera("Models", true, 1u << kModels);
    models.uiDepth = 3000;
    AddMesh("Track", 0);
    AddMesh("Prize", kModels);
    gl::SceneCollector collector;
    gl::RenderList list;
    collector.Collect(world(), 1280, 720, 0, list);
    ASSERT_EQ(list.models.size(), 1u);
    EXPECT_EQ(list.models[0].uiDepth, 3000);
    ASSERT_EQ(list.meshes.size(), 2u);
    int mainDraws = 0, modelDraws = 0;
    // The conditional picks the counter itself, so each mesh adds one to exactly one of the two.
    for (const gl::MeshDraw& m : list.meshes) (m.view == 0 ? mainDraws : modelDraws) += 1;
    EXPECT_EQ(mainDraws, 1) << "the prize is not drawn by the main camera";
    EXPECT_EQ(modelDraws, 1);
    // The main camera switched off (a screen over the 3D world): the model layer still draws.
    Camera::Main()->SetEnabled(false);
    // The same list is passed in again. Its mesh count must drop from 2 to 1, so Collect may not
    // keep draws from the call before.
    collector.Collect(world(), 1280, 720, 0, list);
    EXPECT_FALSE(list.hasCamera);
    ASSERT_EQ(list.meshes.size(), 1u);
    // The overlay camera keeps view number 1 even with no main camera to fill view 0, so whoever
    // uses the list can go on matching view 1 to list.models[0].
    EXPECT_EQ(list.meshes[0].view, 1);
}
#endif
