// The device's leaderboard file: best scores first, at most ten, a score already on the board not
// entered twice, the board read back after a restart, and a damaged file set aside with a warning so
// a new board begins.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "game/platform/LocalLeaderboard.h"
#include "support/WorldFixture.h"

namespace {

class LocalLeaderboardTest : public WorldFixture {
protected:
    // Looks the service up in the current world on each call, so it also works after RestartWorld.
    // Asking for the entries is also what makes a damaged file show its effect in the tests below.
    std::vector<int> Scores() {
        std::vector<int> s;
        for (const auto& e : world().Service<LocalLeaderboard>().Entries(world())) s.push_back(e.score);
        return s;
    }
    // Writes the bytes straight to storage without going through the board, so the text may be
    // broken.
    void WriteFile(const std::string& text) {
        world().data.Write(LocalLeaderboard::kFile, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    int Warnings() {
        int n = 0;
        for (const auto& e : world().log.Entries()) n += e.level == engine::Log::Level::Warning;
        return n;
    }
};

}  // namespace

TEST_F(LocalLeaderboardTest, BestScoresFirstTenAtMostKeptAcrossARestart) {
    LocalLeaderboard& board = world().Service<LocalLeaderboard>();
    for (int s : {300, 100, 200, 200, 0, -5}) board.Post(world(), s, "You");
    EXPECT_EQ(Scores(), (std::vector<int>{300, 200, 100})) << "no repeats, nothing at or below zero";
    // These twelve and the three scores already there make fifteen for ten places. 12000 down to
    // 3000 stay; 2000, 1000, 300, 200 and 100 drop out.
    for (int s = 1; s <= 12; ++s) board.Post(world(), s * 1000, "You");
    ASSERT_EQ(Scores().size(), LocalLeaderboard::kSize);
    EXPECT_EQ(Scores().front(), 12000);
    EXPECT_EQ(Scores().back(), 3000);
    EXPECT_FALSE(board.Post(world(), 50, "You")) << "below the board";
    EXPECT_EQ(board.Entries(world()).front().name, "You");
    EXPECT_EQ(board.Entries(world()).front().date.size(), 10u);

    RestartWorld();
    EXPECT_EQ(Scores().size(), LocalLeaderboard::kSize);
    EXPECT_EQ(Scores().front(), 12000);
    ExpectNoErrors();
}

TEST_F(LocalLeaderboardTest, DamagedFileIsSetAsideAndANewBoardBegins) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> scores;
        bool setAside;
    };
    // A file that cannot be read as a board is set aside whole. If just one entry is bad, that
    // entry is skipped, the 40 is kept and the file stays in place.
    const Case cases[] = {
        {"not JSON", "{\"scores\": [", {}, true},
        {"no list", "{\"scores\": 4}", {}, true},
        {"one bad entry",
         "{\"scores\": [{\"score\": \"x\"}, {\"score\": 40, \"name\": \"You\"}]}",
         {40},
         false},
    };
    for (const Case& c : cases) {
        RestartWorld();
        // Storage outlives the restart. Without this, the copy left by the second case would still
        // be there in the third, which expects none.
        world().data.Delete(std::string(LocalLeaderboard::kFile) + ".bad");
        WriteFile(c.text);
        // Counted before Scores() is called, because that call reads the damaged file and raises
        // the warning.
        const int before = Warnings();
        EXPECT_EQ(Scores(), c.scores) << c.what;
        EXPECT_EQ(Warnings() - before, 1) << c.what << ": one warning";
        EXPECT_EQ(world().data.Exists(std::string(LocalLeaderboard::kFile) + ".bad"), c.setAside) << c.what;
        world().Service<LocalLeaderboard>().Post(world(), 77, "You");
        const std::vector<int> after = Scores();
        EXPECT_NE(std::find(after.begin(), after.end(), 77), after.end()) << c.what << ": the board goes on";
    }
}
