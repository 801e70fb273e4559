// Missions on the real scene: a run starts and ends their run progress where the screens change,
// quitting from the pause screen never completes a "stay below" mission, and a game over does; the
// mission list opened from the pause screen counts the run's seconds and leaves the run paused.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/data/TasksManager.h"
#include "game/run/Game.h"
#include "game/ui/TaskPopup.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"
#include "support/MissionRecorder.h"

namespace {

class MissionRunTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        MissionRecorder::InstallFirstSet(
            {{TaskType::TimeDeath, 20}, {TaskType::Jump, 50}, {TaskType::Roll, 5}});
    }
    TasksManager& tasks() { return TasksManager::Instance(); }
    void StartRun() {
        StepSeconds(1);
        headless().TapKey(engine::Key::Return);  // the main menu's play button
        Step(2);
        ASSERT_EQ(UIScreenController::Instance()->TopScreen(), "IngameUI");
    }
    // Taps a button of a screen where it is drawn.
    void Tap(const std::string& screen, const std::string& button) {
        UIBaseScreen* s = UIScreenController::Instance()->GetScreenFromCache(screen);
        ASSERT_NE(s, nullptr) << screen;
        auto* b = s->Part<engine::ui::UIButton>(button);
        ASSERT_NE(b, nullptr) << button;
        const auto r = b->ScreenRect({world().input.screenWidth, world().input.screenHeight, nullptr});
        headless().Tap({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
        Step(3);
    }
};

TEST_F(MissionRunTest, QuittingFromPauseNeverCompletesAStayBelowMissionAGameOverDoes) {
    StartRun();
    EXPECT_TRUE(tasks().inRun());
    UIScreenController& ui = *UIScreenController::Instance();
    ui.PushScreen("PauseUI");
    ui.GoToMainMenuFromGame();
    EXPECT_FALSE(tasks().inRun());
    EXPECT_FALSE(tasks().GetTaskInfo(0).complete);

    StartRun();
    ui.GameOverTriggered();
    EXPECT_FALSE(tasks().inRun());
    EXPECT_TRUE(tasks().GetTaskInfo(0).complete);
}

TEST_F(MissionRunTest, TheMissionListOverThePauseScreenCountsTheRunsSecondsAndKeepsTheRunPaused) {
    StartRun();
    StepSeconds(4);
    ASSERT_TRUE(UIScreenController::Instance()->IsPopupQueueEmpty()) << "still running";
    UIScreenController& ui = *UIScreenController::Instance();
    Tap("IngameUI", "PauseButton");
    ASSERT_EQ(ui.TopScreen(), "PauseUI");
    Tap("PauseUI", "Missions");
    ASSERT_EQ(ui.GetCurrentPopupName(), "Task_Popup");
    const Game* game = Game::Instance();
    const int seconds = int(world().clock.time - game->startTime);
    EXPECT_GE(seconds, 3);
    EXPECT_EQ(TaskPopup::Remaining(tasks().GetTaskInfo(0)), seconds);
    auto* popup = static_cast<TaskPopup*>(ui.GetScreenFromCache("Task_Popup"));
    EXPECT_EQ(popup->Part<engine::ui::UILabel>("Text")->text, "Crash within 20 seconds of a run");

    StepSeconds(2);
    Tap("Task_Popup", "Close");
    EXPECT_TRUE(ui.IsPopupQueueEmpty());
    EXPECT_EQ(ui.TopScreen(), "PauseUI");
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the run stays paused behind the list";
    EXPECT_TRUE(tasks().inRun());
    EXPECT_EQ(int(world().clock.time - game->startTime), seconds) << "no run time passed while paused";
}

}  // namespace
