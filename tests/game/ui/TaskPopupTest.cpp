// The mission list popup on its real template and the shipped mission texts: what each row says, the
// set's progress and reward, a redraw only when something changed, check marks that pop in for a
// newly completed mission, and the two missions whose {1} is not what is left of the goal.
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/scoring/GameStats.h"
#include "game/text/Strings.h"
#include "game/ui/TaskPopup.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

// Each test starts from the same three missions, in profile slots 0 to 2, and one popup built from
// its prefab and initialised by hand. A test changes progress through the PlayerInfo and
// TasksManager singletons, shows the popup, then reads labels and active flags found by object
// name. Slots count from 0 while the popup's rows count from 1, so progress in slot 0 is read from
// "Mission1".
class TaskPopupTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The expected texts are English literals, so the language is set before the popup draws
        // anything.
        ASSERT_TRUE(Strings::Instance().SetLanguage("english"));
        MissionRecorder::InstallFirstSet(
            {{TaskType::Jump, 50}, {TaskType::Roll, 1}, {TaskType::OneOfEachPowerup, 4}});
        engine::GameObject* root = world().Instantiate("Prefabs/popups/Task_Popup", nullptr);
        ASSERT_NE(root, nullptr);
        popup = root->GetComponent<TaskPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Init();
    }
    void Open() {
        // Two frames, because the check mark of a newly completed mission turns on a frame after
        // Show. A test that needs the moment before that calls Show itself.
        popup->Show();
        Step(2);
    }
    template <typename T = engine::ui::UILabel>
    T* Part(const std::string& name) {
        // A missing part fails with its name but still returns null: the ASSERT macros cannot be
        // used in a function that returns a value.
        T* part = popup->Part<T>(name);
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
    engine::ui::UILabel* Row(int i, const char* part) {
        // A missing row, part or label component gives null instead of failing here.
        engine::Transform* row = popup->transform().Find("Mission" + std::to_string(i));
        engine::Transform* t = row ? row->Find(part) : nullptr;
        return t ? t->gameObject().GetComponent<engine::ui::UILabel>() : nullptr;
    }
    bool Checked(int i) {
        engine::Transform* check = popup->transform().Find("Mission" + std::to_string(i))->Find("Check");
        return check->gameObject().activeSelf();
    }
    bool Shown(const std::string& name) { return popup->transform().Find(name)->gameObject().activeSelf(); }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    TasksManager& tasks() { return TasksManager::Instance(); }

    TaskPopup* popup = nullptr;
};

TEST_F(TaskPopupTest, RowsShowWhatIsLeftOrTheShortTextAndTheSetShowsItsProgressAndReward) {
    // 30 of 50 jumps leave the 20 that row 1 announces. The single roll below meets its goal of 1,
    // which makes one mission of three done.
    profile().SetCurrentTaskProgress(0, 30);
    tasks().PlayerDidThis(TaskTarget::Roll);
    Open();

    EXPECT_EQ(Row(1, "Number")->text, "1");
    EXPECT_EQ(Row(1, "Text")->text, "Jump 50 times (20 to go)");
    EXPECT_FLOAT_EQ(Row(1, "Text")->color.a, 1.f);
    EXPECT_FALSE(Checked(1));
    // A completed mission of goal 1: no number, its single short text, half opacity, a check mark.
    EXPECT_EQ(Row(2, "Number")->text, "");
    EXPECT_EQ(Row(2, "Text")->text, "A roll");
    EXPECT_FLOAT_EQ(Row(2, "Text")->color.a, 0.5f);
    EXPECT_TRUE(Checked(2));
    // Outside a run all four timed power-ups are still to be picked up.
    EXPECT_EQ(Row(3, "Text")->text, "Pick up each timed power-up in one run (4 left)");

    EXPECT_NEAR(Part<engine::ui::UIProgressBar>("ProgressBar")->value(), 1.f / 3.f, 1e-6f);
    EXPECT_EQ(Part("ProgressLabel")->text, "1/3 done");
    EXPECT_EQ(Part("SetLabel")->text, "Set 1");
    EXPECT_EQ(Part("RewardLine1")->text, "Score");
    EXPECT_EQ(Part("RewardLine2")->text, "Multiplier");
    EXPECT_EQ(Part("Goal")->text, "x2");
    EXPECT_FALSE(Shown("SuperBox"));

    // At the top multiplier the set brings a super mystery box instead.
    tasks().SetCurrentTaskSet(PlayerInfo::kHighestRawMultiplier - 1);
    profile().SetTaskCompletedSum(PlayerInfo::kHighestRawMultiplier);
    // The popup is shown a second time without being rebuilt, so every label and icon from the
    // first half has to be replaced.
    Open();
    EXPECT_EQ(Part("RewardLine1")->text, Strings::Instance().Get(LanguageKey::TASK_POPUP_SUPER));
    EXPECT_EQ(Part("RewardLine2")->text, Strings::Instance().Get(LanguageKey::TASK_POPUP_MYSTERY_BOX));
    EXPECT_EQ(Part("Goal")->text, "");
    EXPECT_TRUE(Shown("SuperBox"));
    EXPECT_EQ(Part("SetLabel")->text, "Set 30");
    EXPECT_EQ(Part("ProgressLabel")->text, "0/3 done");
    EXPECT_FALSE(Checked(2)) << "a new set clears the check marks";
}

TEST_F(TaskPopupTest, ItRedrawsOnlyAfterAChangeAndANewCheckMarkPopsIn) {
    Open();
    // A marker text that a redraw would overwrite; if it survives the next Open, the popup skipped
    // drawing.
    Row(1, "Text")->text = "as drawn";
    Open();
    EXPECT_EQ(Row(1, "Text")->text, "as drawn") << "nothing changed: nothing is redrawn";

    tasks().PlayerDidThis(TaskTarget::Jump);
    tasks().PlayerDidThis(TaskTarget::Roll);
    // Show alone, without the frames Open adds, so the text can be seen updated while the check
    // mark is still off.
    popup->Show();
    EXPECT_EQ(Row(1, "Text")->text, "Jump 50 times (49 to go)");
    EXPECT_FALSE(Checked(2)) << "the check mark follows one frame later";
    Step();
    ASSERT_TRUE(Checked(2));
    auto* mark =
        popup->transform().Find("Mission2")->Find("Check")->gameObject().GetComponent<engine::ui::UISprite>();
    EXPECT_LT(mark->scale.x, 1.f) << "it pops in";
    // Half a second outlasts the pop, so the scale has settled at exactly 1.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(mark->scale.x, 1.f);
}

TEST_F(TaskPopupTest, OneOfEachPowerupCountsThePowerupsThisRunHasNotPickedUp) {
    // The copy is taken once, yet it gives 4 and later 2: for this mission the count comes from
    // the state of the run, not from the info.
    const TaskInfo info = tasks().GetTaskInfo(2);
    EXPECT_EQ(TaskPopup::Remaining(info), 4) << "outside a run";
    tasks().SetInRun(true);
    GameStats& stats = GameStats::Instance();
    stats.coinMagnetsPickups += 1;
    // Two flypacks count as one kind. With the magnet that is two kinds of four, leaving 2 and not
    // 1.
    stats.flypackPickups += 2;
    EXPECT_EQ(TaskPopup::Remaining(info), 2);
    // Every other mission's {1} is what is left of its goal; TimeDeath's is 0 unless paused in a run.
    EXPECT_EQ(TaskPopup::Remaining(TaskInfo{{TaskType::Jump, 50}, {}, 12, false}), 38);
    // Goal less progress would be 20 - 0 = 20, so the 0 shows that this type has its own rule.
    EXPECT_EQ(TaskPopup::Remaining(TaskInfo{{TaskType::TimeDeath, 20}, {}, 0, false}), 0);
}

TEST_F(TaskPopupTest, OpeningTheListAfterAMissedDayStartsTheDailyRewardStreakAgain) {
    // The set is installed again to put the streak mission in slot 0, which is row 1.
    MissionRecorder::InstallFirstSet(
        {{TaskType::DailyQuestInRow, 3}, {TaskType::Jump, 50}, {TaskType::Roll, 1}});
    const int today = engine::DateTime::FromWallTime(engine::Time::Now()).DayOfYear();
    // clang-format off
    struct Case { int lastPayoutDay; int progressAfter; const char* text; };
    // A payout today or yesterday keeps the streak of 2, leaving 3 - 2 = 1. A payout two days ago
    // means yesterday was missed, so progress falls to 0 and all 3 are left.
    const Case cases[] = {
        {today,     2, "Come back for a daily reward 3 days in a row (1 to go)"},
        {today - 1, 2, "Come back for a daily reward 3 days in a row (1 to go)"},
        {today - 2, 0, "Come back for a daily reward 3 days in a row (3 to go)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPayoutDay - today);
        // Progress and streak are written again for each case, because opening the list can itself
        // change the stored progress.
        profile().SetCurrentTaskProgress(0, 2);
        profile().SetDailyLandingLastPayoutDayOfYear(c.lastPayoutDay);
        profile().SetDailyLandingInRow(2);
        Open();
        // The restart has to reach the profile, not just the text on the row.
        EXPECT_EQ(profile().GetCurrentTaskProgress(0), c.progressAfter);
        EXPECT_EQ(Row(1, "Text")->text, c.text);
    }
}

}  // namespace
