// Whole runs played headless by the autopilot, from the menu and back, on the real scene and assets.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/AutoplaySession.h"
#include "game/rewards/RewardManager.h"
#include "support/WorldFixture.h"

namespace {

const std::set<std::string> kDeaths = {"Train",         "Barrier", "MovingTrain", "None",
                                       "FallIntoWater", "stumble", "timeout"};

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;  // 4 KiB pages
}

}  // namespace

class AutoplayTest : public WorldFixture {
protected:
    std::vector<RunResult> Play(int runs, float maxSeconds, std::function<void(const RunResult&)> each = {},
                                const std::string& openOnStart = {}) {
        CommandLine options;
        options.openOnStart = openOnStart;
        options.headless = true;
        options.skipTutorial = true;  // the endless track: a run this short never finishes the tutorial
        options.seed = seed;
        EXPECT_TRUE(Boot(world(), options));
        AutoplayOptions play;
        play.runs = runs;
        play.seed = seed;
        play.maxSeconds = maxSeconds;
        play.print = false;
        std::vector<RunResult> results;
        play.onRun = [&](const RunResult& r) {
            results.push_back(r);
            if (each) each(r);
        };
        EXPECT_EQ(RunAutoplay(world(), play), 0);
        return results;
    }
};

TEST_F(AutoplayTest, RunsEndByACrashOrTheLimitWithNothingLogged) {
    const auto results = Play(4, 90);
    ASSERT_EQ(results.size(), 4u);
    for (const auto& r : results) {
        EXPECT_TRUE(kDeaths.count(r.death)) << r.ToJson();
        EXPECT_GT(r.meters, 0) << r.ToJson();
        EXPECT_GT(r.frames, 0) << r.ToJson();
        EXPECT_NEAR(r.seconds, double(r.frames) / 60, 0.006) << "the line's two times agree: " << r.ToJson();
        EXPECT_GE(r.score, r.meters) << "score grows with every metre: " << r.ToJson();
    }
    ExpectNoErrors();
}

TEST_F(AutoplayTest, FromAPageWhoseDefaultButtonStaysPutTheBotBacksOutToARun) {
    // The character screen's default button selects the runner already selected: the bot has to
    // back out to the menu to play at all.
    const auto results = Play(1, 5, {}, "CharacterScreen");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].death, "timeout") << results[0].ToJson();
    ExpectNoErrors();
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRuns) {
    const auto first = Play(3, 45);
    RestartWorld();  // same seed, same fixed clock
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    RestartWorld();
    const auto second = Play(3, 45);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ToJson(), second[i].ToJson());
}

// A few hundred short runs: nothing logged as an error, every run ends, memory stays flat.
TEST_F(AutoplayTest, Soak) {
    long at50 = 0, at300 = 0;
    int boxes = 0;
    const auto results = Play(300, 12, [&](const RunResult& r) {
        if (r.run == 50) at50 = ResidentKilobytes();
        if (r.run == 300) at300 = ResidentKilobytes();
        // A mystery box found in every run that ends in a crash: the bot opens it at the game over.
        if (r.death != "timeout") {
            RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
            ++boxes;
        }
    });
    EXPECT_GT(boxes, 0);
    EXPECT_LE(RewardManager::Instance().rewardsToUnlockCount(), 1) << "every box was opened at its game over";
    ASSERT_EQ(results.size(), 300u);
    for (const auto& r : results) EXPECT_TRUE(kDeaths.count(r.death)) << r.ToJson();
    EXPECT_LE(at300 - at50, 2048) << "resident memory grew from " << at50 << " KiB at run 50 to " << at300
                                  << " KiB at run 300";
    ExpectNoErrors();
}
