// Missions on the real scene: a run starts and ends their run progress where the screens change,
// quitting from the pause screen never completes a "stay below" mission, and a game over does.
#include <gtest/gtest.h>

#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/data/TasksManager.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

class MissionRunTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(Boot(world(), options));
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

}  // namespace
