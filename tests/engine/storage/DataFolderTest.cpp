#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "engine/storage/MemoryFileStore.h"
#include "support/WorldFixture.h"

using Bytes = std::vector<std::uint8_t>;

class DataFolderTest : public WorldFixture {};

TEST_F(DataFolderTest, ListsFilesByPrefix) {
    engine::DataFolder& data = world().data;
    for (const char* name : {"playerdata.0", "playerdata.1", "playerdata", "other", "sub/playerdata.2"})
        ASSERT_TRUE(data.Write(name, Bytes{1}));
    std::filesystem::create_directories(dataDir() + "/playerdata.dir");
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(data.List("", "playerdata")),
              (std::vector<std::string>{"playerdata", "playerdata.0", "playerdata.1"}));
    EXPECT_EQ(data.List("/sub/", "player"), std::vector<std::string>{"playerdata.2"});
    EXPECT_TRUE(data.List("none").empty());
    EXPECT_TRUE(data.List("../", "").empty());
    EXPECT_TRUE(data.FolderExists("") && data.FolderExists("/sub"));
    EXPECT_FALSE(data.FolderExists("none") || data.FolderExists("../"));
    // Times before 1970 and far ahead are kept exactly.
    for (const long long s : {-86400LL * 365 * 50 - 1, 4102444800LL}) {
        const auto t =
            std::chrono::system_clock::time_point(std::chrono::seconds(s) + std::chrono::nanoseconds(5));
        ASSERT_TRUE(data.SetLastWriteTime("other", t)) << s;
        EXPECT_EQ(*data.GetLastWriteTime("other"), t) << s;
    }
}

TEST_F(DataFolderTest, ASecondCopyFindsTheLockTakenAndWritesNothing) {
    ASSERT_TRUE(world().data.Lock());
    engine::DataFolder second;
    second.SetRoot(dataDir());
    EXPECT_FALSE(second.Lock());
    EXPECT_TRUE(world().log.Contains("Another copy of the game is using the data folder"));
    EXPECT_FALSE(second.writable());
    EXPECT_FALSE(second.Write("playerdata.0", Bytes{1}));
    EXPECT_FALSE(second.Exists("playerdata.0"));
    EXPECT_TRUE(world().data.Write("playerdata.0", Bytes{1}));
    // Once the first copy lets go, the folder is free again.
    world().data.SetRoot(dataDir() + "/elsewhere");
    EXPECT_TRUE(second.Lock());
    EXPECT_TRUE(second.Write("playerdata.1", Bytes{1}));
}

TEST(MemoryFileStoreTest, WritesReplaceWholeFilesAndListByFolder) {
    engine::MemoryFileStore s;
    ASSERT_TRUE(s.Write("/a/x.0", Bytes{1, 2}));
    ASSERT_TRUE(s.Write("a/x.0", Bytes{3}));
    ASSERT_TRUE(s.Write("x.1", Bytes{4}));
    EXPECT_EQ(*s.Read("/a/x.0"), Bytes{3});
    EXPECT_EQ(s.List("a"), std::vector<std::string>{"x.0"});
    EXPECT_EQ(s.List("", "x"), std::vector<std::string>{"x.1"});
    EXPECT_TRUE(s.FolderExists("/a") && !s.FolderExists("b"));
    EXPECT_FALSE(s.Exists("a/x.0.tmp"));
}
