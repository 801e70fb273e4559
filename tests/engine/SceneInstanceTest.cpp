/*
 * Checks the lookup that finds a component by type in the current world and remembers the answer.
 * A found component is kept until it is destroyed or its world ends, and an empty answer is kept
 * only until a matching component joins. The order of calls matters in these tests, because a
 * lookup made before a change is what puts the old answer in the cache. The last two tests use no
 * fixture, since they need a process with no world running.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
class Solo : public Component {
    ENGINE_COMPONENT(Solo, Component)
};
class Other : public Component {
    ENGINE_COMPONENT(Other, Component)
};
// Names Solo as its base in the macro too, so that a search for Solo can match it.
class Special : public Solo {
    ENGINE_COMPONENT(Special, Solo)
};
}  // namespace

class SceneInstanceTest : public WorldFixture {};

TEST_F(SceneInstanceTest, FindsTheOneComponentAndDropsItWhenItsObjectGoes) {
    EXPECT_EQ(SceneInstance<Solo>(), nullptr) << "a missing component is nullptr";
    world().CreateObject("unrelated").AddComponent<Other>();
    EXPECT_EQ(SceneInstance<Solo>(), nullptr) << "a component of another type changes nothing";
    GameObject& first = world().CreateObject("first");
    // Switched off before the component is added, so the lookup has to find it on an object that
    // was never active with it.
    first.SetActive(false);
    Solo& a = first.AddComponent<Solo>();
    EXPECT_EQ(SceneInstance<Solo>(), &a) << "an empty search is forgotten once a component joins";
    EXPECT_EQ(SceneInstance<Solo>(), &a) << "and inactive objects count";
    EXPECT_NE(SceneInstance<Other>(), nullptr);

    GameObject& second = world().CreateObject("second");
    Solo& b = second.AddComponent<Solo>();
    EXPECT_EQ(SceneInstance<Solo>(), &a) << "the cached one stays while it lives";

    world().Destroy(first);
    // Destroy leaves the object in place until the frame runs, yet the cached component must
    // already be passed over in favour of the second one.
    EXPECT_EQ(SceneInstance<Solo>(), &b) << "an object waiting to be destroyed no longer answers";
    Step();
    EXPECT_EQ(SceneInstance<Solo>(), &b);
    world().DestroyImmediate(second);
    EXPECT_EQ(SceneInstance<Solo>(), nullptr);
}

TEST_F(SceneInstanceTest, AnEmptySearchEndsWhenADerivedComponentJoins) {
    // This first call is needed: it stores the empty answer that adding a Special must clear,
    // although the search was for its base type.
    ASSERT_EQ(SceneInstance<Solo>(), nullptr);
    Special& special = world().CreateObject("special").AddComponent<Special>();
    EXPECT_EQ(SceneInstance<Solo>(), &special);
}

TEST_F(SceneInstanceTest, ANewWorldStartsWithNothingCached) {
    Solo& a = world().CreateObject("a").AddComponent<Solo>();
    ASSERT_EQ(SceneInstance<Solo>(), &a);
    // From here the reference a points into the world that is gone, so it must not be used again.
    RestartWorld();
    EXPECT_EQ(SceneInstance<Solo>(), nullptr);
    Solo& b = world().CreateObject("b").AddComponent<Solo>();
    EXPECT_EQ(SceneInstance<Solo>(), &b);
}

TEST(SceneInstanceNoWorld, IsNullWithoutAWorld) {
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    EXPECT_EQ(SceneInstance<Solo>(), nullptr);
}

TEST(WorldCurrent, WithoutAWorldIsAnErrorAndMakesNone) {
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    // Capturing has to begin before the call, because the message goes to stderr before the
    // exception arrives.
    testing::internal::CaptureStderr();
    EXPECT_THROW(World::Current(), NoWorldError);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[error] World::Current() was called with no world running"), std::string::npos)
        << said;
    EXPECT_EQ(World::CurrentOrNull(), nullptr) << "no fallback world is made";
}
