// The stand-in mission manager keeps bounded records however long the game runs.
#include <gtest/gtest.h>

#include "game/data/TasksManager.h"
#include "support/WorldFixture.h"

class TasksManagerTest : public WorldFixture {};

TEST_F(TasksManagerTest, RecordsStayBoundedOverManyRuns) {
    TasksManager& tasks = TasksManager::Instance();
    for (int i = 0; i < 100000; ++i) {
        tasks.PlayerDidThis(TaskTarget::EarnCoinWithoutTouchingGround, 1);
        tasks.RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
    }
    EXPECT_LE(tasks.reports.size(), tasks.keep);
    EXPECT_LE(tasks.removals.size(), tasks.keep);
    EXPECT_FALSE(tasks.removals.empty()) << "the latest are kept";
    EXPECT_EQ(tasks.Total(TaskTarget::EarnCoinWithoutTouchingGround), 100000) << "totals count everything";
}
