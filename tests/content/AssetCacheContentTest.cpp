// The build's asset cache is in use for the real assets, gives every JSON file's value as its text
// does, and builds the same track, piece for piece, as the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/AssetCache.h"
#include "game/app/Layers.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// One line per object: its place in the tree, name, tag, layer, active flag, world position and
// component types.
std::string Describe(engine::GameObject& root) {
    std::string out;
    // The lambda is held in a std::function so that it can call itself for the children. Parents
    // come before their children, and a child's index is part of its path: the second child of the
    // root is "0/1". Two trees with the same objects in another order therefore give different
    // text.
    std::function<void(engine::GameObject&, const std::string&)> visit = [&](engine::GameObject& g,
                                                                             const std::string& at) {
        const engine::Vector3 p = g.transform().position();
        // std::to_string writes floats with six decimals, so positions are compared to that
        // precision.
        out += at + " " + g.name + " " + g.tag + " " + std::to_string(g.layer) + " " +
               std::to_string(g.activeSelf()) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
               std::to_string(p.z);
        for (const auto& c : g.components()) out += " " + std::string(c->TypeName());
        out += "\n";
        int i = 0;
        for (engine::Transform* child : g.transform().children())
            visit(child->gameObject(), at + "/" + std::to_string(i++));
    };
    visit(root, "0");
    return out;
}

}  // namespace

class AssetCacheContentTest : public WorldFixture {};

TEST_F(AssetCacheContentTest, TheBuildsCacheGivesTheTextsValuesAndTheSameTrack) {
    engine::Resources& cached = world().resources;
    ASSERT_NE(cached.cache(), nullptr) << "the real assets are read through the build's cache";
    // A second Resources on the same root loads each file separately, so the two values can be
    // compared side by side.
    engine::Resources text;
    text.SetRoot(cached.root());
    text.UseCache("");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cached.root())) {
        if (entry.path().extension() != ".json") continue;
        std::string path = fs::relative(entry.path(), cached.root()).generic_string();
        // Cuts the five characters of ".json", since resource paths have no extension:
        // "Prefabs/Track.json" becomes "Prefabs/Track".
        path.resize(path.size() - 5);
        SCOPED_TRACE(path);
        const nlohmann::json* a = cached.LoadJson(path);
        const nlohmann::json* b = text.LoadJson(path);
        // A file may fail to load, but then it must fail on both sides.
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a) EXPECT_EQ(a->dump(), b->dump());
        ++files;
    }
    EXPECT_FALSE(cached.cache()->setAside()) << "the cache is as new as the assets (rebuild after editing)";
    // Integer division: with 101 files, at least 51 hits are needed.
    EXPECT_GT(cached.cache()->hits(), std::size_t(files) / 2);

    Layers::RegisterProjectLayers(world().physics);
    engine::GameObject* fromCache = world().Instantiate("Prefabs/Track");
    ASSERT_NE(fromCache, nullptr);
    // The description is kept as text because the object is destroyed before the second track is
    // built.
    const std::string built = Describe(*fromCache);
    world().DestroyImmediate(*fromCache);
    world().resources.UseCache("");
    engine::GameObject* fromText = world().Instantiate("Prefabs/Track");
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(built, Describe(*fromText));
    // There is one line per object, so this keeps two equal but nearly empty tracks from passing.
    EXPECT_GT(std::count(built.begin(), built.end(), '\n'), 1000) << "every piece was built";
}
