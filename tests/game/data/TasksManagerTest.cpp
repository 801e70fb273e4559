// Missions: how a report moves a mission (by its rule, within one run or across runs), completion
// once, the set advance with its box and its wrap past the last set, the end of a run, skipping, and
// the checks the tables get when they load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/text/Strings.h"
#include "support/Rewards.h"
#include "support/WorldFixture.h"

namespace {

using Set = std::vector<std::pair<const char*, int>>;

// Returns the template as JSON text, because the template table stores its entries as strings.
// With `less` and `equal` both left false the mission follows the ordinary rule: its progress adds
// up until it reaches the goal.
std::string Template(const char* target, bool singleRun, bool less = false, bool equal = false) {
    nlohmann::ordered_json t = {{"description", "NULL"},
                                {"taskTarget", target},
                                {"singleRun", singleRun},
                                {"completeIfLess", less},
                                {"completeIfEqual", equal}};
    return t.dump();
}

// Builds the nesting the set tables use: a list of strings, each holding a list of strings, each
// holding one mission. That is why dump is called at three levels; leaving one out would put plain
// JSON where the table has text.
std::string Sets(const std::vector<Set>& sets) {
    nlohmann::json out = nlohmann::json::array();
    for (const Set& s : sets) {
        nlohmann::json tasks = nlohmann::json::array();
        for (const auto& [type, goal] : s)
            tasks.push_back(nlohmann::ordered_json{{"type", type}, {"goal", goal}}.dump());
        out.push_back(tasks.dump());
    }
    return out.dump();
}

// The key is the mission's type and the first argument its target, and the two can differ:
// EarnCoinSingleRun listens to EarnCoin reports. TimeDeath is the one stay-below mission here and
// GetExactlyAmountOfCoins the one that needs an exact amount. A type used in the sets below must
// have an entry here.
const std::string kTemplates =
    nlohmann::json{
        {"Jump", Template("Jump", false)},
        {"EarnCoinSingleRun", Template("EarnCoin", true)},
        {"Roll", Template("Roll", false)},
        {"TimeDeath", Template("TimeDeath", true, true)},
        {"GetExactlyAmountOfCoins", Template("GetExactlyAmountOfCoins", false, false, true)},
        {"ReachTaskSet", Template("ReachTaskSet", false)},
        {"StayInOneLane", Template("StayInOneLane", false)},
    }
        .dump();

// clang-format off
const std::vector<Set> kStory = {
    {{"Jump", 50}, {"EarnCoinSingleRun", 500}, {"Roll", 5}},
    {{"TimeDeath", 20}, {"GetExactlyAmountOfCoins", 777}, {"Jump", 3}},
};
// These sets are numbered on from the storyline, so they are sets 2 and 3. After set 3 the
// missions return to set 2. Its ReachTaskSet mission counts advances from set to set, which is why
// it can hold progress as soon as it opens.
const std::vector<Set> kRepeatable = {
    {{"Jump", 1}, {"Roll", 1}, {"ReachTaskSet", 2}},
    {{"Roll", 2}, {"Jump", 2}, {"StayInOneLane", 30}},
};
// clang-format on

class TasksManagerTest : public WorldFixture {
protected:
    // Small tables with known goals replace the shipped ones, so the numbers in these tests hold
    // even if the shipped missions change. A test that wants the real tables loads them itself.
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(TasksData::Instance().LoadTexts(kTemplates, Sets(kStory), Sets(kRepeatable)));
    }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    TasksManager& tasks() { return TasksManager::Instance(); }
    // Starts set `set` with the given stored progress.
    void AtSet(int set, std::vector<int> progress = {0, 0, 0}) {
        // The set is chosen first because starting a set clears its progress. The values then go
        // straight into the profile and no report is made, so a mission stored at its goal is not
        // told as completed and a full set does not advance by itself. `progress` must hold three
        // values.
        tasks().SetCurrentTaskSet(set);
        for (int i = 0; i < 3; ++i) profile().SetCurrentTaskProgress(i, progress[std::size_t(i)]);
    }
    // Reads the profile and not TasksManager. The running count of a one-run mission is not in it:
    // after 300 coins in a run this shows 0 for that slot while GetTaskInfo shows 300.
    std::vector<int> Stored() {
        return {profile().GetCurrentTaskProgress(0), profile().GetCurrentTaskProgress(1),
                profile().GetCurrentTaskProgress(2)};
    }
};

// Two storyline sets and two repeatable ones make the four.
TEST_F(TasksManagerTest, ANewProfileStartsTheFirstSet) {
    EXPECT_EQ(tasks().currentTaskSet(), 0);
    EXPECT_EQ(tasks().taskSetCount(), 4);
    EXPECT_EQ(tasks().taskSetStoryCount(), 2);
    EXPECT_EQ(tasks().GetTaskInfo(1).task.type, TaskType::EarnCoinSingleRun);
}

TEST_F(TasksManagerTest, ReportsMoveMissionsByTheirRule) {
    // `ignore` is the slot that the report must pass over, and -1 passes over none. In set 1 the
    // jumps are in slot 2, so a jump report that ignores slot 2 moves nothing.
    struct Step {
        bool inRun;
        TaskTarget target;
        int magnitude;
        int ignore;
    };
    // A completed mission is stored at its goal: dying at 15 s against a goal of 20 stores 20. The
    // equal rule looks at one report at a time, so 400 and then 377 do not make 777. The one-run
    // mission needs its 500 coins within a run, and 600 reported outside a run count for nothing.
    struct Case {
        const char* name;
        int set;
        std::vector<int> progress;
        std::vector<Step> steps;
        std::vector<int> stored;  // afterwards
        int completed;            // missions completed on the way
    };
    const TaskTarget J = TaskTarget::Jump, C = TaskTarget::EarnCoin, D = TaskTarget::TimeDeath,
                     X = TaskTarget::GetExactlyAmountOfCoins;
    // clang-format off
    const Case cases[] = {
        {"ordinary: counts in and out of runs",     0, {0, 0, 0},   {{false, J, 3, -1}, {true, J, 4, -1}},          {7, 0, 0},   0},
        {"ordinary: the goal completes it",         0, {49, 0, 0},  {{false, J, 1, -1}},                           {50, 0, 0},  1},
        {"ordinary: once complete, once only",      0, {49, 0, 0},  {{false, J, 1, -1}, {false, J, 1, -1}},        {50, 0, 0},  1},
        {"the ignored slot does not count",         1, {0, 0, 0},   {{false, J, 5, 2}},                            {0, 0, 0},   0},
        {"one run: nothing outside a run",          0, {0, 0, 0},   {{false, C, 600, -1}},                         {0, 0, 0},   0},
        {"one run: counts within the run only",     0, {0, 0, 0},   {{true, C, 300, -1}},                          {0, 0, 0},   0},
        {"one run: the goal in one run",            0, {0, 0, 0},   {{true, C, 300, -1}, {true, C, 200, -1}},      {0, 500, 0}, 1},
        {"less: dying at 15 s completes",           1, {0, 0, 0},   {{true, D, 15, -1}},                           {20, 0, 0},  1},
        {"less: dying at 25 s does not",            1, {0, 0, 0},   {{true, D, 25, -1}},                           {0, 0, 0},   0},
        {"less: completes once",                    1, {0, 0, 0},   {{true, D, 15, -1}, {true, D, 5, -1}},         {20, 0, 0},  1},
        {"equal: 777 exactly",                      1, {0, 0, 0},   {{false, X, 700, -1}, {false, X, 777, -1}},    {0, 777, 0}, 1},
        {"equal: earlier runs do not add up",       1, {0, 0, 0},   {{false, X, 400, -1}, {false, X, 377, -1}},    {0, 0, 0},   0},
        {"equal: completes once",                   1, {0, 0, 0},   {{false, X, 777, -1}, {false, X, 777, -1}},    {0, 777, 0}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtSet(c.set, c.progress);
        // The statistic keeps growing over the cases, so the difference is checked.
        const int before = profile().stats()[Stat::TaskCompleted];
        for (const Step& s : c.steps) {
            // Saying "in a run" again does not start a new run, so two steps with `inRun` true
            // share their progress: 300 + 200 reaches 500.
            tasks().SetInRun(s.inRun);
            tasks().PlayerDidThis(s.target, s.magnitude, s.ignore);
        }
        // Checked before the run is ended below, because ending a run can itself complete a
        // stay-below mission.
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(profile().stats()[Stat::TaskCompleted] - before, c.completed);
        tasks().SetInRun(false);
        tasks().SetCurrentTaskSet(3);  // leave the set, so the next case starts it afresh
    }
}

TEST_F(TasksManagerTest, OneRunProgressStartsAgainEachRun) {
    // Two runs of 300 coins would make 600 and pass the goal of 500 if the progress were carried
    // over.
    for (int run = 0; run < 2; ++run) {
        tasks().SetInRun(true);
        tasks().PlayerDidThis(TaskTarget::EarnCoin, 300);
        EXPECT_EQ(tasks().GetTaskInfo(1).progress, 300);
        tasks().SetInRun(true);  // the display showing again keeps the run's progress
        EXPECT_EQ(tasks().GetTaskInfo(1).progress, 300);
        tasks().SetInRun(false);
    }
    EXPECT_FALSE(tasks().GetTaskInfo(1).complete);
    EXPECT_EQ(tasks().GetTaskInfo(1).progress, 0);
}

TEST_F(TasksManagerTest, AStayBelowMissionCompletesAtTheEndOfARunUnlessQuitFromPause) {
    // Slot 0 of this set is TimeDeath with the goal 20. The first run reports 25, which reaches
    // the goal and so spoils the mission for that run; the next run starts clean.
    AtSet(1);
    tasks().SetInRun(true);
    tasks().PlayerDidThis(TaskTarget::TimeDeath, 25);
    tasks().SetInRun(false);
    EXPECT_FALSE(tasks().GetTaskInfo(0).complete) << "25 s is over the goal";
    // A run that never reaches the goal completes it when it ends.
    tasks().SetInRun(true);
    tasks().SetInRun(false);
    EXPECT_TRUE(tasks().GetTaskInfo(0).complete);
}

TEST_F(TasksManagerTest, CompletingASetAdvancesAndRepeatableSetsGrantASuperBox) {
    int setEvents = 0;
    tasks().onTaskSetComplete.Add([&] { ++setEvents; });
    const int sum = profile().taskCompletedSum();

    // Jumps and coins are already at their goals and the rolls are at 4 of 5, so one report of the
    // default size completes the set.
    AtSet(0, {50, 500, 4});
    tasks().PlayerDidThis(TaskTarget::Roll);
    EXPECT_EQ(tasks().currentTaskSet(), 1);
    // The new set starts at zero in its three slots.
    EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(QueuedOrigins().empty()) << "a storyline set grants no box";
    EXPECT_EQ(setEvents, 1);
    EXPECT_EQ(profile().taskCompletedSum(), sum + 1);
    EXPECT_EQ(profile().rawMultiplier(), 2);

    // The last set wraps to the first repeatable one, whose ReachTaskSet already counts the advance.
    AtSet(3, {2, 2, 29});
    // 29 + 1 reaches the goal of 30 and completes the last set. Unlike the storyline set above,
    // this one queues a box.
    tasks().PlayerDidThis(TaskTarget::StayInOneLane, 1);
    EXPECT_EQ(tasks().currentTaskSet(), 2);
    EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(QueuedOrigins(), std::vector<CelebrationRewardOrigin>{CelebrationRewardOrigin::SuperChest});
    EXPECT_EQ(profile().taskCompletedSum(), sum + 2);

    // One report completes the set; it is not counted again in the next one.
    AtSet(2, {0, 1, 2});
    tasks().PlayerDidThis(TaskTarget::Jump);
    EXPECT_EQ(tasks().currentTaskSet(), 3);
    EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0}));
}

TEST_F(TasksManagerTest, EachCompletionInARunTellsItsOwnTextWithItsGoal) {
    // The shipped first sets: 50 coins, 10 jumps and 5 rolls, then a train to board and a jetpack.
    ASSERT_TRUE(Strings::Instance().SetLanguage("english"));
    // Replaces the small tables from SetUp, since the texts and goals checked here are those of
    // the shipped missions.
    ASSERT_TRUE(TasksData::Instance().LoadFiles());
    const int completedBefore = profile().stats()[Stat::TaskCompleted];
    std::vector<std::string> told;
    tasks().onTaskComplete.Add([&](const std::string& text) { told.push_back(text); });
    tasks().SetInRun(true);
    tasks().PlayerDidThis(TaskTarget::EarnCoin, 49);
    EXPECT_TRUE(told.empty());
    // 49 + 3 is 52, past the goal of 50. The text told must still say 50, as it is filled with the
    // goal and not with the count.
    tasks().PlayerDidThis(TaskTarget::EarnCoin, 3);
    tasks().PlayerDidThis(TaskTarget::Roll, 5);
    tasks().PlayerDidThis(TaskTarget::Jump, 10);  // completes the set
    EXPECT_EQ(tasks().currentTaskSet(), 1);
    tasks().PlayerDidThis(TaskTarget::JumpTrain);
    tasks().PlayerDidThis(TaskTarget::Jetpack);
    // The order is that of completion, not of the slots: the rolls are reported before the jumps.
    EXPECT_EQ(told, (std::vector<std::string>{"50 coins collected", "5 rolls", "10 jumps", "A train boarded",
                                              "A jetpack"}));
    // Two missions of the second set are done and slot 0 is still open, so the set has not
    // advanced. The 5 below are these two and the three of the first set.
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(profile().stats()[Stat::TaskCompleted] - completedBefore, 5);
    tasks().SetInRun(false);
}

// {0} takes the goal and {1} what is left; other braces, such as {2} or an unclosed {0, are copied
// as they stand. The largest and smallest int values are in the table because they give the
// longest digits. The smallest is written as a subtraction, since 2147483648 does not fit an int
// literal.
TEST_F(TasksManagerTest, MissionTextsTakeTheGoalAndWhatIsLeft) {
    // clang-format off
    const struct { const char* text; int goal, left; const char* out; } cases[] = {
        {"{0} jumps",             10,  0, "10 jumps"},
        {"{1} of {0} left",       250, 7, "7 of 250 left"},
        {"{0}{0}",                -3,  0, "-3-3"},
        {"{0} at most",           2147483647, 0, "2147483647 at most"},
        {"{1}",                   0, -2147483647 - 1, "-2147483648"},
        {"{2} and {0",            5,   1, "{2} and {0"},
        {"",                      5,   1, ""},
    };
    // clang-format on
    std::string kept = "a longer text left from the mission shown before this one";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TasksManager::FormatText(c.text, c.goal, c.left), c.out);
        // This form writes into the caller's string. The same string serves the whole loop and is
        // not cleared in between, and it starts out longer than the first results, so a leftover
        // tail would show.
        TasksManager::FormatText(c.text, c.goal, c.left, kept);
        EXPECT_EQ(kept, c.out) << "the kept buffer holds only the new text";
    }
}

TEST_F(TasksManagerTest, SkippingCompletesTheSlotAndActiveTargetsFollowCompletion) {
    AtSet(0, {10, 0, 0});
    EXPECT_TRUE(tasks().IsTaskTargetActive(TaskTarget::Jump));
    EXPECT_FALSE(tasks().IsTaskTargetActive(TaskTarget::TimeDeath));
    // Skipping raises the stored progress from 10 to the goal, which the check for 50 below relies
    // on.
    tasks().SkipTask(0);
    EXPECT_TRUE(tasks().GetTaskInfo(0).complete);
    EXPECT_FALSE(tasks().IsTaskTargetActive(TaskTarget::Jump)) << "complete while the set is still open";
    tasks().RemoveProgressForThis(TaskTarget::Jump);
    EXPECT_EQ(profile().GetCurrentTaskProgress(0), 50) << "a completed mission keeps its progress";
    // Two of five rolls leave this mission open, so here the removal does take the progress back
    // to 0, unlike for the completed jumps.
    tasks().PlayerDidThis(TaskTarget::Roll, 2);
    tasks().RemoveProgressForThis(TaskTarget::Roll);
    EXPECT_EQ(profile().GetCurrentTaskProgress(2), 0);
}

TEST_F(TasksManagerTest, TheStartUpRepairAdvancesACompletedSetEvenTheLast) {
    // The goals of set 3 are 2, 2 and 30. AtSet stores them without a report, which leaves a set
    // that is complete but has not advanced, the state this repair is for.
    AtSet(3, {2, 2, 30});
    tasks().AdvanceIfSetComplete();
    EXPECT_EQ(tasks().currentTaskSet(), 2) << "past the last set: back to the first repeatable one";
    tasks().AdvanceIfSetComplete();
    EXPECT_EQ(tasks().currentTaskSet(), 2) << "an open set stays";
}

TEST_F(TasksManagerTest, ASavedSetPastTheEndIsClampedAndShortProgressIsPadded) {
    // The saved set 99 lies past the four that are loaded. It is clamped to the last one, set 3,
    // and not wrapped to the first repeatable set as a completed set would be.
    profile().InitCurrentTaskSet(99, 1, true);
    EXPECT_EQ(tasks().GetTaskInfo(2).task.type, TaskType::StayInOneLane);
    EXPECT_EQ(tasks().currentTaskSet(), 3);
    EXPECT_TRUE(world().log.Contains("The saved mission set 99 does not exist"));
    // The saved progress was shorter than a set, so a report to the third slot shows that there is
    // a place to store it.
    tasks().PlayerDidThis(TaskTarget::StayInOneLane, 4);
    EXPECT_EQ(profile().GetCurrentTaskProgress(2), 4);
}

TEST_F(TasksManagerTest, TablesThatBreakARuleStopTheLoadNamingFileAndSet) {
    struct Case {
        const char* name;
        // An empty optional stands for a file that could not be read, which is reported
        // differently from a table with wrong content.
        std::optional<std::string> templates, story, repeatable;
        const char* message;
    };
    // The valid tables fill the places a case does not test, so a case has one fault. Score and
    // Flying fail for different reasons: Score is a known kind without a template here, while
    // Flying is no kind at all. Sets are numbered from 0 within their own table in these messages.
    const std::string story = Sets(kStory), repeatable = Sets(kRepeatable);
    // clang-format off
    const Case cases[] = {
        {"no repeatable set",      kTemplates, story, "[]", "holds no set to repeat"},
        {"a short set",            kTemplates, Sets({{{"Jump", 1}, {"Roll", 1}}}), repeatable, "storylineTasks, set 0: a set needs 3 missions"},
        {"no template",            kTemplates, story, Sets({{{"Jump", 1}, {"Roll", 1}, {"Score", 9}}}), "repeatableTasks, set 0: the mission Score has no template"},
        {"an unknown kind",        kTemplates, Sets({{{"Jump", 1}, {"Roll", 1}, {"Flying", 9}}}), repeatable, "storylineTasks, set 0: \"Flying\" is not a kind"},
        {"a missing file",         std::nullopt, story, repeatable, "The file is not exist. (Text/Task/taskTemplates)"},
        {"a target of no name",    R"({"Jump":"{\"taskTarget\":\"Leap\"}"})", story, repeatable, "entry Jump: \"taskTarget\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TasksData::Instance().LoadTexts(c.templates, c.story, c.repeatable));
        // The log is not cleared between the cases, so the messages have to stay different from
        // each other for a check to prove its own case.
        EXPECT_TRUE(world().log.Contains(c.message));
    }
}

TEST_F(TasksManagerTest, TheShippedTablesLoadAndEveryTextExists) {
    TasksData& data = TasksData::Instance();
    ASSERT_TRUE(data.LoadFiles());
    // Lower bounds, so that missions can be added without a change here.
    EXPECT_GE(data.singleuseTasks.size(), 30u);
    EXPECT_GE(data.repeatableTasks.size(), 10u);
    // A template carries four texts, long and short, each also in a form for one. A Null key means
    // that the table gave no usable name for that text, and the type is printed to find the entry.
    for (const auto& [type, t] : data.taskTemplates)
        for (LanguageKey key :
             {t.description, t.descriptionSingle, t.ultraShortDescription, t.ultraShortDescriptionSingle})
            EXPECT_NE(key, LanguageKey::Null) << ToString(type);
    ExpectNoErrors();
}

}  // namespace
