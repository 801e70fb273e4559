// Children a scene marks "deferred" are left out while it loads and built when the game asks, in their
// authored order and after the siblings already there; a template instantiated on its own builds
// them at once, and a scene change forgets those whose parent went with the old scene. Built woken
// ahead, their switched-off parts wake at once but are enabled only when switched on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/ScratchAssets.h"

using namespace engine;

namespace {

// Names in the order Awake ran. The components are built from authored data, so the tests read
// this list instead of holding pointers; it outlives a test and SetUp has to clear it.
std::vector<std::string> gAwoken;

// Kept apart from gAwoken because an object under a switched-off parent can be awake without ever
// having been enabled.
std::vector<std::string> gEnabled;

// Registered below under its type name, which is how the JSON written in SetUp asks for it.
class WakeNote : public Component {
    ENGINE_COMPONENT(WakeNote, Component)
public:
    void Awake() override { gAwoken.push_back(gameObject().name); }
    void OnEnable() override { gEnabled.push_back(gameObject().name); }
};
ENGINE_REGISTER_COMPONENT(WakeNote);

// Lists the children in sibling order, so comparing the result checks their places as well as
// which of them exist.
std::vector<std::string> ChildNames(const GameObject& g) {
    std::vector<std::string> names;
    for (const Transform* t : g.transform().children()) names.push_back(t->gameObject().name);
    return names;
}

class DeferredChildrenTest : public ::testing::Test {
protected:
    void SetUp() override {
        gAwoken.clear();
        gEnabled.clear();
        Write("Prefabs/Piece", R"({"components": [{"type": "WakeNote"}]})");
        // The deferred A and B stand between ordinary siblings, so building them late gives a
        // different order (Left, Right, C, A, B) from building them at once (Left, A, Right, B,
        // C). C says false outright and must behave like a child without the key.
        Write("Prefabs/Holder", R"({"name": "Holder", "children": [
            {"name": "Left"},
            {"template": "Prefabs/Piece", "name": "A", "deferred": true},
            {"name": "Right"},
            {"template": "Prefabs/Piece", "name": "B", "deferred": true},
            {"template": "Prefabs/Piece", "name": "C", "deferred": false}]})");
        Write("Scenes/Main", R"({"objects": [{"template": "Prefabs/Holder"}]})");
        // Here the deferred child is written inline, not through a template. Off is switched off
        // itself, while Under is inactive only because of its parent, so the two cover both ways
        // of being inactive.
        Write("Prefabs/Switched", R"({"name": "Switched", "children": [{"name": "Piece", "deferred": true,
            "components": [{"type": "WakeNote"}], "children": [
                {"name": "Off", "active": false, "components": [{"type": "WakeNote"}],
                 "children": [{"name": "Under", "components": [{"type": "WakeNote"}]}]}]}]})");
        Write("Scenes/Switched", R"({"objects": [{"template": "Prefabs/Switched"}]})");
        Write("Scenes/Other", R"({"objects": [{"name": "Empty"}]})");
        world = _scratch.MakeWorld();
        world->MakeCurrent();
    }
    // Members are destroyed in reverse order, which would take _scratch before the world.
    // Resetting here ends the world while its asset folder still exists.
    void TearDown() override { world.reset(); }
    void Write(const std::string& name, const std::string& text) { _scratch.Write(name, text); }

    std::unique_ptr<World> world;

private:
    ScratchAssets _scratch{"deferred"};
};

}  // namespace

TEST_F(DeferredChildrenTest, ASceneLeavesThemForLaterAndTheyComeInAuthoredOrder) {
    ASSERT_TRUE(world->LoadSceneNow("Main"));
    GameObject* holder = world->Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ChildNames(*holder), (std::vector<std::string>{"Left", "Right", "C"}));
    // Left and Right carry no WakeNote, so C is the only object of the loaded scene that can
    // appear here.
    EXPECT_EQ(gAwoken, std::vector<std::string>{"C"});
    EXPECT_EQ(world->DeferredCount(*holder), 2u);

    // The number is a limit and the return value is how many were really built: asking for 1 of
    // the 2 waiting builds A, and asking for 5 later builds the 1 left, then 0.
    EXPECT_EQ(world->BuildDeferred(*holder, 1), 1u);
    EXPECT_EQ(ChildNames(*holder), (std::vector<std::string>{"Left", "Right", "C", "A"}));
    EXPECT_EQ(gAwoken, (std::vector<std::string>{"C", "A"})) << "built after the scene: awake at once";
    EXPECT_EQ(world->BuildDeferred(*holder, 5), 1u);
    EXPECT_EQ(ChildNames(*holder), (std::vector<std::string>{"Left", "Right", "C", "A", "B"}));
    EXPECT_EQ(world->DeferredCount(*holder), 0u);
    EXPECT_EQ(world->BuildDeferred(*holder, 5), 0u);
    EXPECT_FALSE(world->log.Contains("deferred")) << "a known key, never warned about";
}

TEST_F(DeferredChildrenTest, ATemplateAloneBuildsThemAtOnceAndASceneChangeForgetsThem) {
    // Outside a scene load nothing is held back, so A and B take their authored places between the
    // others.
    GameObject* alone = world->Instantiate("Prefabs/Holder");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(ChildNames(*alone), (std::vector<std::string>{"Left", "A", "Right", "B", "C"}));
    EXPECT_EQ(world->DeferredCount(*alone), 0u);

    ASSERT_TRUE(world->LoadSceneNow("Main"));  // the lone copy goes with the old scene
    GameObject* holder = world->Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(world->DeferredCount(*holder), 2u);
    // A Ref turns false once its object is destroyed, which shows that the parent of the two
    // waiting children is really gone.
    Ref<GameObject> gone = holder;
    ASSERT_TRUE(world->LoadSceneNow("Other"));
    EXPECT_FALSE(gone);
    // Drops the names noted by the lone copy and by the first load of Main, so the last check sees
    // this load only.
    gAwoken.clear();
    ASSERT_TRUE(world->LoadSceneNow("Main"));
    GameObject* again = world->Find("Holder");
    ASSERT_NE(again, nullptr);
    // Entries kept from the two earlier Holders would show up as a count above 2 or as extra
    // builds below.
    EXPECT_EQ(world->DeferredCount(*again), 2u) << "only the new scene's children wait";
    EXPECT_EQ(world->BuildDeferred(*again, 5), 2u);
    EXPECT_EQ(gAwoken, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(DeferredChildrenTest, WokenAheadTheSwitchedOffPartsAwakeAtBuildAndOnlyEnableWhenSwitchedOn) {
    ASSERT_TRUE(world->LoadSceneNow("Switched"));
    GameObject* holder = world->Find("Switched");
    ASSERT_NE(holder, nullptr);
    // The third argument asks for the waking ahead: Awake also runs on the inactive parts during
    // the build.
    EXPECT_EQ(world->BuildDeferred(*holder, 1, true), 1u);
    EXPECT_EQ(gAwoken, (std::vector<std::string>{"Piece", "Off", "Under"})) << "parents first, off or not";
    EXPECT_EQ(gEnabled, std::vector<std::string>{"Piece"}) << "a switched-off part is not enabled";

    GameObject* off = holder->FindChild("Piece")->FindChild("Off");
    ASSERT_NE(off, nullptr);
    // Under is active in itself, so switching on its parent enables both, parent first, and Awake
    // must not run again for either.
    off->SetActive(true);
    EXPECT_EQ(gAwoken.size(), 3u) << "switching on does not wake it twice";
    EXPECT_EQ(gEnabled, (std::vector<std::string>{"Piece", "Off", "Under"}));
}
