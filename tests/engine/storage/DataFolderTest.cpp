/*
 * Checks file access kept below one root folder, and an in-memory store that answers the same kind
 * of calls. Each name is first turned into a full path, and an empty result means it was refused.
 * The lock is separate from that: a folder whose Lock failed cannot write until a later Lock
 * succeeds, and SetRoot gives up a lock that is held.
 */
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
    // A folder whose name fits the prefix, which must not show up since List gives files only.
    std::filesystem::create_directories(dataDir() + "/playerdata.dir");
    // The order of a listing is not part of what is checked, so it is sorted before comparing.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(data.List("", "playerdata")),
              (std::vector<std::string>{"playerdata", "playerdata.0", "playerdata.1"}));
    // Slashes around the folder make no difference, and the names come back without the folder in
    // front.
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
    // Both objects live in one process, so the lock has to hold between two DataFolder objects and
    // not just between processes.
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

TEST_F(DataFolderTest, PathsAreKeptInsideTheFolder) {
    // Dots are resolved in the name before the root is put in front. So "a/../b" is fine, while
    // "a/../../x" climbs above the root at its second step and is refused. Names that come down to
    // the root itself give an empty path too. The last row needs its length of 3, or the string
    // would end at the zero byte.
    engine::DataFolder& data = world().data;
    const std::string root = dataDir() + "/";
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"playerdata.0",     root + "playerdata.0"},
        {"/playerdata.0",    root + "playerdata.0"},
        {"//a//b",           root + "a/b"},
        {"a/./b",            root + "a/b"},
        {"a/../b",           root + "b"},
        {"a/b/..",           root + "a/"},
        {"a/",               root + "a/"},
        {"../x",             ""},
        {"a/../../x",        ""},
        {"/..",              ""},
        {"",                 ""},
        {"/",                ""},
        {".",                ""},
        {std::string("a\0b", 3), ""},
    };
    // clang-format on
    for (const auto& [path, full] : cases) EXPECT_EQ(data.FullPath(path), full) << path;

    // A path longer than the system takes is refused whole, with a message, and never cut short.
    const std::string longName(5000, 'n');
    EXPECT_EQ(data.FullPath(longName), "");
    EXPECT_FALSE(data.Write(longName, Bytes{1}));
    EXPECT_TRUE(world().log.Contains("the path is too long"));
    EXPECT_FALSE(data.Write("../outside", Bytes{1}));
    EXPECT_TRUE(world().log.Contains("Refused to write outside the data folder: \"../outside\""));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/../outside"));

    // Writing into folders that do not exist yet makes them; the file reads back whole.
    const Bytes bytes(70000, 7);
    ASSERT_TRUE(data.Write("deep/er/file", bytes));
    EXPECT_EQ(*data.Read("/deep/er/file"), bytes);
    EXPECT_TRUE(data.Exists("deep/er/file"));
    // A folder is not a file: Exists says no and Read gives an empty optional, though the folder
    // is there.
    EXPECT_FALSE(data.Exists("deep/er"));
    EXPECT_FALSE(data.Read("deep/er"));
    EXPECT_TRUE(data.Delete("deep/er/file"));
    EXPECT_FALSE(data.Delete("deep/er/file"));
}

// Being writable and being exclusive differ. Other tests here write without ever calling Lock, but
// only a held lock makes the folder exclusive, and that ends when the root changes.
TEST_F(DataFolderTest, OnlyTheHolderOfTheLockHasTheFolderToItself) {
    engine::DataFolder& data = world().data;
    EXPECT_FALSE(data.exclusive());
    ASSERT_TRUE(data.Lock());
    EXPECT_TRUE(data.exclusive());
    data.SetRoot(dataDir() + "/elsewhere");
    EXPECT_FALSE(data.exclusive());
}

TEST(MemoryFileStoreTest, WritesReplaceWholeFilesAndListByFolder) {
    engine::MemoryFileStore s;
    ASSERT_TRUE(s.Write("/a/x.0", Bytes{1, 2}));
    // The same file as above, since a leading slash is ignored. Its content is replaced, not added
    // to.
    ASSERT_TRUE(s.Write("a/x.0", Bytes{3}));
    ASSERT_TRUE(s.Write("x.1", Bytes{4}));
    EXPECT_EQ(*s.Read("/a/x.0"), Bytes{3});
    EXPECT_EQ(s.List("a"), std::vector<std::string>{"x.0"});
    // The listing of the root leaves out x.0, which is inside "a". That folder exists only through
    // the file stored in it.
    EXPECT_EQ(s.List("", "x"), std::vector<std::string>{"x.1"});
    EXPECT_TRUE(s.FolderExists("/a") && !s.FolderExists("b"));
    EXPECT_FALSE(s.Exists("a/x.0.tmp"));
}
