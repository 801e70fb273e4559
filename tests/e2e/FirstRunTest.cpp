// A new profile's first run is the tutorial: the bot plays it as a player would, each lesson shows on
// the message line, and the endless track follows the last lesson within the same run.
#include <gtest/gtest.h>
#include <malloc.h>

#include <set>

#include "engine/ui/UILabel.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/AutoplaySession.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"
#include "game/track/Track.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UIMessageHelper.h"
#include "game/ui/UIScreenController.h"
#include "game/ui/UISliderInController.h"
#include "support/WorldFixture.h"

class FirstRunTest : public WorldFixture {};

TEST_F(FirstRunTest, ANewPlayersFirstRunTeachesEveryMoveThenRunsOn) {
    CommandLine options;
    options.headless = true;
    options.seed = seed;
    ASSERT_TRUE(Boot(world(), options));
    ASSERT_FALSE(PlayerInfo::Instance().tutorialCompleted());

    Track::Instance()->BuildAllPieces();  // the lessons live on the tutorial piece
    std::set<std::string> lessons, shown;
    for (const Tutorial* t : world().FindObjectsOfType<Tutorial>(true))
        if (t->displayText) lessons.insert(t->text);
    std::vector<RunResult> runs;
    AutoplayOptions play;
    play.runs = 1;
    play.seed = seed;
    play.maxSeconds = 45;
    play.onRun = [&](const RunResult& r) { runs.push_back(r); };
    play.onFrame = [&] {
        UISliderInController* slider = UISliderInController::Instance();
        UIMessageHelper* line = slider ? slider->messageHelper.get() : nullptr;
        if (line && line->label() && !line->label()->text.empty()) shown.insert(line->label()->text);
    };
    EXPECT_EQ(RunAutoplay(world(), play), 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(PlayerInfo::Instance().tutorialCompleted()) << runs[0].ToJson();
    EXPECT_FALSE(lessons.empty());
    EXPECT_EQ(shown, lessons) << "every lesson was shown on the message line";
    EXPECT_GT(runs[0].meters, 1600 / 8) << "the run went on past the tutorial piece";
    // The tutorial track holds the run's clock: its frames are not the run's either.
    EXPECT_NEAR(runs[0].seconds, double(runs[0].frames) / 60, 0.006) << runs[0].ToJson();
    ExpectNoErrors();
}

// A player who leaves the tutorial for the menu again and again: the game's heap stays as it was
// after the first few runs (the sound record used to grow with every run until it met its cap).
TEST_F(FirstRunTest, RunsLeftInsideTheTutorialKeepTheHeapFlat) {
    CommandLine options;
    options.headless = true;
    ASSERT_TRUE(Boot(world(), options));
    Game* game = Game::Instance();
    UIScreenController* ui = UIScreenController::Instance();
    ASSERT_NE(ui, nullptr);
    std::size_t at20 = 0, at300 = 0;
    for (int run = 1; run <= 300; ++run) {
        game->StartNewRun(false);
        Step(240);
        ASSERT_TRUE(game->track->IsRunningOnTutorialTrack) << "run " << run << " left the tutorial";
        ui->GoToMainMenuFromGame();
        Step(30);
        if (run == 20) at20 = mallinfo2().uordblks;
        if (run == 300) at300 = mallinfo2().uordblks;
    }
    EXPECT_LE(at300, at20 + 8 * 1024) << "heap in use grew from " << at20 / 1024 << " KiB at run 20 to "
                                      << at300 / 1024 << " KiB at run 300";
    ExpectNoErrors();
}
