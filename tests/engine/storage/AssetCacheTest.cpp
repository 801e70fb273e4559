// The asset cache gives exactly the values the JSON text gives (types too), and is set aside with one
// log line when it is missing, damaged or older than a file, the JSON text being read from then on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/storage/AssetCache.h"
#include "engine/storage/Resources.h"
#include "support/ScratchAssets.h"

using engine::AssetCache;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

// Numbers of every kind the parser makes, strings beyond the short-string size, repeats, nesting.
constexpr const char* kPiece = R"({"name": "Piece", "zSize": 180, "probability": 3, "offset": -2,
    "big": 18446744073709551615, "low": -9223372036854775808, "tenth": 0.1, "half": 0.5,
    "rotation": [0, 90.0, -1e-7], "on": true, "off": false, "none": null, "empty": {}, "list": [],
    "label": "a label longer than fifteen bytes, with ünïcödé",
    "children": [{"name": "Piece", "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]}]})";

// Each test gets a scratch asset folder with two good files and one broken one, plus a world that
// reads from it. The cache file is only named in SetUp. It exists once MakeCache has run, and the
// world uses it once UseCache has been called.
class AssetCacheTest : public ::testing::Test {
public:  // the spoiling steps of the case table reach in
    void SetUp() override {
        Write("Tracks/Piece", kPiece);
        Write("Scenes/Main", R"({"objects": [{"template": "Tracks/Piece"}]})");
        // Cut off in the middle, so it never parses. Writing the cache must still succeed with
        // such a file in the folder.
        Write("Broken", R"({"name": )");
        cacheFile = (scratch.root() / "assets.cache").string();
        world = scratch.MakeWorld();
    }
    // The world goes first, while the scratch folder it reads from still exists.
    void TearDown() override { world.reset(); }
    void Write(const std::string& name, const std::string& text) { scratch.Write(name, text); }
    // A failed ASSERT returns from this helper only, so the calling test goes on.
    void MakeCache() {
        std::string error;
        ASSERT_TRUE(AssetCache::Write(scratch.assets().string(), cacheFile, &error)) << error;
    }
    // Each resource read through the cache and from the text alone, as canonical text.
    std::pair<std::string, std::string> ReadBoth(const std::string& path) {
        // A new Resources without a cache on every call, so this side always shows what the text
        // files hold now.
        Resources plain;
        plain.SetRoot(scratch.assets().string());
        const nlohmann::json* a = world->resources.LoadJson(path);
        const nlohmann::json* b = plain.LoadJson(path);
        // A resource found by neither side gives "missing" twice and compares equal, which lets
        // the tables below ask for files that are not there.
        return {a ? a->dump() : "missing", b ? b->dump() : "missing"};
    }
    // Each comparison adds 1 for a log entry that mentions the cache and 0 for others.
    int CacheLines() const {
        int n = 0;
        for (const auto& e : world->log.Entries()) n += e.message.find("Asset cache") != std::string::npos;
        return n;
    }

    ScratchAssets scratch{"cache", "assets"};
    std::string cacheFile;
    std::unique_ptr<engine::World> world;
};

}  // namespace

TEST_F(AssetCacheTest, GivesTheSameValuesAsTheTextWithoutReadingIt) {
    MakeCache();
    world->resources.UseCache(cacheFile);
    for (const char* path : {"Tracks/Piece", "Scenes/Main"}) {
        SCOPED_TRACE(path);
        const auto [cached, text] = ReadBoth(path);
        EXPECT_EQ(cached, text);
    }
    const nlohmann::json& piece = *world->resources.LoadJson("Tracks/Piece");
    // Comparing dumped text cannot tell a signed integer from an unsigned one, so the types are
    // checked here. The parser makes 180 unsigned and -2 signed, and is_number_integer is true for
    // both, hence the second half of the check for -2.
    EXPECT_TRUE(piece["zSize"].is_number_unsigned());
    EXPECT_TRUE(piece["offset"].is_number_integer() && !piece["offset"].is_number_unsigned());
    EXPECT_TRUE(piece["half"].is_number_float());
    EXPECT_EQ(piece["tenth"].get<double>(), 0.1) << "a double that no float holds stays whole";
    // Two hits for two resources, though Tracks/Piece was asked for twice: a repeated load does
    // not count again.
    EXPECT_EQ(world->resources.cache()->hits(), 2u);
    // Neither a file that does not parse nor a name without a file makes the cache stale. It stays
    // in use and logs nothing.
    EXPECT_EQ(world->resources.LoadJson("Broken"), nullptr) << "left out of the cache, reported as text";
    EXPECT_EQ(world->resources.LoadJson("Nowhere"), nullptr);
    EXPECT_FALSE(world->resources.cache()->setAside());
    EXPECT_EQ(CacheLines(), 0);

    // A file touched but not changed still matches its hash.
    fs::last_write_time(scratch.assets() / "Scenes/Main.json",
                        fs::file_time_type::clock::now() + std::chrono::hours(1));
    // The world has already loaded Scenes/Main, so a second Resources is needed to have the file
    // compared with the cache anew.
    Resources again;
    again.SetRoot(scratch.assets().string());
    again.UseCache(cacheFile);
    ASSERT_NE(again.LoadJson("Scenes/Main"), nullptr);
    EXPECT_EQ(again.cache()->hits(), 1u);
}

// The spoiling steps are plain function pointers, so their lambdas capture nothing and get the
// fixture as an argument. Each row names the reason the log line has to give.
TEST_F(AssetCacheTest, AMissingDamagedOrStaleCacheIsSetAsideWithOneLineAndTheTextIsRead) {
    // clang-format off
    const struct { const char* what; void (*spoil)(AssetCacheTest&); const char* line; } cases[] = {
        {"missing",            [](AssetCacheTest& t) { fs::remove(t.cacheFile); },                 "is missing"},
        {"cut short",          [](AssetCacheTest& t) { fs::resize_file(t.cacheFile, fs::file_size(t.cacheFile) - 9); }, "is damaged"},
        {"not a cache",        [](AssetCacheTest& t) { std::ofstream(t.cacheFile) << "{}"; },      "is damaged"},
        {"a changed piece",    [](AssetCacheTest& t) { t.Write("Tracks/Piece", R"({"name": "Changed"})"); }, "\"Tracks/Piece.json\" has changed"},
        {"same size, changed", [](AssetCacheTest& t) {
             // Turns 180 into 980. The file keeps its length, so size alone cannot reveal the
             // change.
             std::string text = kPiece;
             text[text.find("180")] = '9';
             t.Write("Tracks/Piece", text);
             // Moved two hours ahead, so the time differs from the recorded one even when the
             // rewrite follows the cache within one clock tick.
             fs::last_write_time(t.scratch.assets() / "Tracks/Piece.json", fs::file_time_type::clock::now() + std::chrono::hours(2));
         }, "has changed"},
        {"a file it lacks",    [](AssetCacheTest& t) { t.Write("Tracks/New", R"({"name": "New"})"); }, "it has no \"Tracks/New\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->log.Clear();
        // The order matters: the cache is made from good files, then spoiled, then opened. The log
        // is cleared first so the count below covers this round only.
        MakeCache();
        c.spoil(*this);
        // All rounds share one world, so the reads after this call have to show the files of this
        // round and not values loaded in an earlier one.
        world->resources.UseCache(cacheFile);
        // Tracks/New exists only in the last row and is "missing" on both sides in the others. The
        // reads that follow the first failure, with one path repeated, show that the log line is
        // not written again for each resource.
        for (const char* path : {"Tracks/New", "Tracks/Piece", "Scenes/Main", "Tracks/Piece"}) {
            SCOPED_TRACE(path);
            const auto [cached, text] = ReadBoth(path);
            EXPECT_EQ(cached, text);
        }
        EXPECT_TRUE(world->resources.cache()->setAside());
        EXPECT_EQ(CacheLines(), 1);
        EXPECT_TRUE(world->log.Contains(c.line));
        // Removing a file that is not there is no error, so this can run after every row. Without
        // both steps the next cache would be made from this round's files.
        fs::remove(scratch.assets() / "Tracks/New.json");
        Write("Tracks/Piece", kPiece);
    }
}
