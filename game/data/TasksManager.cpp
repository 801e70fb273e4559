/*
 * Turns event reports into mission progress and moves the profile from set to set. Methods that
 * look at the missions call EnsureCurrent first, which copies the set named by the profile's index
 * into _combinedArray and _templates. PlayerDidThis, SkipTask and SetInRun(false) store a
 * mission's goal as its progress and then call Complete, which goes on to AdvanceSet once all
 * three slots are done. AdvanceSet reports an event itself, so PlayerDidThis can run again inside
 * its own loop with another set loaded.
 */
#include "game/data/TasksManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/NumberFormat.h"
#include "game/data/TasksData.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/run/Character.h"
#include "game/text/Strings.h"
#include "game/ui/UIScreenController.h"

namespace {

// Adds in 64 bits and clamps, so a counter at 2147483647 stays there when 1 is added; overflowing
// an int would be undefined.
int SaturatingAdd(int a, int b) {
    const long long v = (long long)a + b;
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One index runs through both tables, storyline sets first: with 10 of them, index 12 is
// repeatableTasks[2]. An index outside both gives nullptr.
const std::vector<Task>* SetAt(int index) {
    TasksData& data = TasksData::Instance();
    const int story = int(data.singleuseTasks.size());
    if (index < 0) return nullptr;
    if (index < story) return &data.singleuseTasks[std::size_t(index)];
    if (index - story < int(data.repeatableTasks.size()))
        return &data.repeatableTasks[std::size_t(index - story)];
    return nullptr;
}

}  // namespace

TasksManager& TasksManager::Instance() { return engine::World::Current().Service<TasksManager>(); }

TasksManager::TasksManager() : playerinfo(PlayerInfo::Instance()) {
    TasksData::Instance().EnsureLoaded();
    // A stored -1 must be replaced: _currentTaskSetLoaded uses the same value for nothing loaded,
    // so EnsureCurrent would find the two equal and report success without loading any mission.
    if (playerinfo.currentTaskSet() == -1) playerinfo.InitCurrentTaskSet(0, TasksData::kTasksPerSet, true);
    ReserveCompletedText();
}

void TasksManager::ReserveCompletedText() {
    Strings& strings = Strings::Instance();
    // Measured once per language; before one is selected, the first run start measures it.
    if (strings.Language().empty() || strings.Language() == _completedTextLanguage) return;
    _completedTextLanguage = strings.Language();
    std::size_t longest = 0;
    for (const auto& [type, t] : TasksData::Instance().taskTemplates)
        for (LanguageKey key : {t.ultraShortDescription, t.ultraShortDescriptionSingle})
            if (strings.HasText(key)) longest = std::max(longest, strings.Get(key).size());
    // Each placeholder becomes a number of up to 11 characters.
    _completedText.reserve(longest + 2 * 11);
}

int TasksManager::currentTaskSet() const { return playerinfo.currentTaskSet(); }

int TasksManager::taskSetStoryCount() const { return int(TasksData::Instance().singleuseTasks.size()); }

int TasksManager::taskSetCount() const {
    const TasksData& data = TasksData::Instance();
    return int(data.singleuseTasks.size() + data.repeatableTasks.size());
}

bool TasksManager::EnsureCurrent() {
    int set = playerinfo.currentTaskSet();
    if (set == _currentTaskSetLoaded) return true;
    const int count = taskSetCount();
    if (count == 0) return false;
    if (set < 0 || set >= count) {
        // A set of another version of the tables: the nearest set there is, started afresh.
        const int clamped = std::clamp(set, 0, count - 1);
        engine::Log::Warning("The saved mission set " + std::to_string(set) + " does not exist; set " +
                             std::to_string(clamped) + " starts instead");
        playerinfo.InitCurrentTaskSet(clamped, TasksData::kTasksPerSet, true);
        set = clamped;
    }
    const std::vector<Task>* found = SetAt(set);
    // A false result leaves the previously loaded missions in the arrays, so callers have to stop
    // on it.
    if (!found || found->size() < std::size_t(TasksData::kTasksPerSet)) return false;
    playerinfo.EnsureCurrentTaskProgressLength(TasksData::kTasksPerSet);
    const std::vector<Task>& tasks = *found;
    for (std::size_t i = 0; i < 3; ++i) {
        _combinedArray[i] = tasks[i];
        const TaskTemplate* t = TasksData::Instance().Find(tasks[i].type);
        _templates[i] = t ? *t : TaskTemplate{};
    }
    // The run's progress belongs to the missions it was counted for.
    if (_currentRunProgress && _currentTaskSetLoaded != -1) _currentRunProgress->fill(0);
    _currentTaskSetLoaded = set;
    return true;
}

void TasksManager::PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore) {
    if (onReported.Count()) onReported.Invoke(myTask, magnitude, taskToIgnore);
    if (!EnsureCurrent()) {
        engine::Log::Error("currentTemplates == null");
        return;
    }
    const int set = _currentTaskSetLoaded;
    for (int i = 0; i < 3; ++i) {
        // A completed set installs the next one: the rest of this report is not counted again there.
        if (_currentTaskSetLoaded != set) return;
        const TaskTemplate& t = _templates[std::size_t(i)];
        if (i == taskToIgnore || (t.singleRun && !inRun()) || t.taskTarget != myTask) continue;
        const int goal = Goal(i);
        const int stored = playerinfo.GetCurrentTaskProgress(i);
        int base = stored;
        // A one-run mission counts from the run array until it is complete; after that its stored
        // goal is the base, so further reports do not complete it again. With goal 100 and 70 so
        // far in this run, a report of 40 makes 110 and completes it.
        if (t.singleRun && inRun() && base < goal) base = (*_currentRunProgress)[std::size_t(i)];
        int v = SaturatingAdd(base, magnitude);
        auto storeRunProgress = [&] {
            if (_currentRunProgress)
                (*_currentRunProgress)[std::size_t(i)] = v;
            else
                engine::Log::Error(
                    "_currentRunProgress is null - PlayerDidThis called outside a run for a singleRun task "
                    "with "
                    "TaskTarget: " +
                    std::string(ToString(myTask)));
        };
        // Here a total above the goal is the failing case. For a one-run mission it is kept in the
        // run array, where SetInRun(false) sees a count that is not below the goal and leaves the
        // mission open.
        if (t.completeIfLess) {
            if (v > goal) {
                if (t.singleRun)
                    storeRunProgress();
                else if (stored < goal)
                    playerinfo.SetCurrentTaskProgress(i, v);
                continue;
            }
            if (t.singleRun && inRun()) (*_currentRunProgress)[std::size_t(i)] = v;
            if (stored >= goal) continue;  // a mission completes once
            playerinfo.SetCurrentTaskProgress(i, goal);
            Complete(i);
        } else if (t.completeIfEqual) {
            // For this target the magnitude is the whole amount, not an addition. A miss is not
            // stored: with goal 50, reports of 49 and 51 change nothing and 50 completes the
            // mission.
            if (myTask == TaskTarget::GetExactlyAmountOfCoins) v = magnitude;
            if (v != goal || stored >= goal) continue;
            playerinfo.SetCurrentTaskProgress(i, goal);
            Complete(i);
        } else if (v < goal) {
            // Partial progress of a one-run mission goes to the run array alone and is lost when
            // the run ends; other missions continue from the profile.
            if (t.singleRun) {
                storeRunProgress();
            } else {
                if (_currentRunProgress) (*_currentRunProgress)[std::size_t(i)] = v;
                playerinfo.SetCurrentTaskProgress(i, v);
            }
        } else {
            playerinfo.SetCurrentTaskProgress(i, goal);
            if (base < goal) Complete(i);
        }
    }
}

// The caller must have stored the goal for this slot already, because the check for a finished set
// reads all three values back from the profile.
void TasksManager::Complete(int slot) {
    const int goal = Goal(slot);
    if (onTaskComplete.Count()) {
        const TaskTemplate& t = _templates[std::size_t(slot)];
        const std::string& text =
            Strings::Instance().Get(goal == 1 ? t.ultraShortDescriptionSingle : t.ultraShortDescription);
        FormatText(text, goal, 0, _completedText);
        onTaskComplete.Invoke(_completedText);
    }
    Statistics& stats = playerinfo.stats();
    stats.Set(Stat::TaskCompleted, SaturatingAdd(stats[Stat::TaskCompleted], 1));
    for (int i = 0; i < 3; ++i)
        if (playerinfo.GetCurrentTaskProgress(i) < Goal(i)) return;

    // The finished set is still installed during this report. Its missions are all at their goal,
    // so none can complete again and start this step a second time.
    PlayerDidThis(TaskTarget::TaskSet, 1, -1);
    // EnsureCurrent clears the run array only when the index changes. With a single repeatable set
    // the next index is the same one, so the clearing has to happen here.
    if (_currentRunProgress) _currentRunProgress->fill(0);
    // Indexes start at 0: with 10 storyline sets, set 9 gives 10 > 10 and no reward, while set 10,
    // the first repeatable one, gives 11 > 10.
    if (currentTaskSet() + 1 > taskSetStoryCount()) {
        RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::SuperChest);
        if (!inRun())
            if (UIScreenController* screens = UIScreenController::Instance()) screens->QueueChest();
    }
    AdvanceSet();
}

void TasksManager::AdvanceSet() {
    const int current = currentTaskSet();
    const int repeatable = taskSetCount() - taskSetStoryCount();
    // The last set wraps to the first repeatable one: with 10 storyline and 4 repeatable sets, 13
    // is followed by 13 - 4 + 1 = 10.
    const int next = current < taskSetCount() - 1 ? current + 1 : current - repeatable + 1;
    playerinfo.SetTaskCompletedSum(SaturatingAdd(playerinfo.taskCompletedSum(), 1));
    playerinfo.InitCurrentTaskSet(next, SetAt(next) ? TasksData::kTasksPerSet : 0, true);
    if (onTaskSetComplete.Count()) onTaskSetComplete.Invoke();
    // Reported after the new index is in the profile, so EnsureCurrent loads the new set first and
    // a ReachTaskSet mission in it counts this report.
    PlayerDidThis(TaskTarget::ReachTaskSet, 1, -1);
}

// A set stored as complete cannot advance through reports, since they do not complete a finished
// mission again. This goes straight to AdvanceSet, without the TaskSet report and the chest that
// belong to Complete.
void TasksManager::AdvanceIfSetComplete() {
    if (!EnsureCurrent()) return;
    for (const TaskInfo& info : GetTaskInfo())
        if (!info.complete) return;
    engine::Log::Warning("Mission set " + std::to_string(currentTaskSet()) +
                         " was complete: the next set starts");
    AdvanceSet();
}

void TasksManager::RemoveProgressForThis(TaskTarget myTask) {
    if (onProgressRemoved.Count()) onProgressRemoved.Invoke(myTask);
    if (!EnsureCurrent()) {
        engine::Log::Error("currentTemplates == null");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (_templates[std::size_t(i)].taskTarget != myTask) continue;
        if (playerinfo.GetCurrentTaskProgress(i) >= Goal(i)) continue;
        // Both copies are cleared because one-run missions count from the run array and the others
        // from the profile.
        playerinfo.SetCurrentTaskProgress(i, 0);
        if (_currentRunProgress) (*_currentRunProgress)[std::size_t(i)] = 0;
    }
}

bool TasksManager::IsTaskTargetActive(TaskTarget target) {
    if (!EnsureCurrent()) return false;
    for (int i = 0; i < 3; ++i)
        if (_templates[std::size_t(i)].taskTarget == target)
            return playerinfo.GetCurrentTaskProgress(i) < Goal(i);
    return false;
}

void TasksManager::SkipTask(int taskNumber) {
    PlayerDidThis(TaskTarget::SkipTask, 1, -1);
    if (!EnsureCurrent() || taskNumber < 0 || taskNumber > 2) return;
    if (playerinfo.GetCurrentTaskProgress(taskNumber) >= Goal(taskNumber)) return;
    playerinfo.SetCurrentTaskProgress(taskNumber, Goal(taskNumber));
    Complete(taskNumber);
}

TaskInfo TasksManager::GetTaskInfo(int taskNumber) {
    TaskInfo info;
    if (!EnsureCurrent() || taskNumber < 0 || taskNumber > 2) return info;
    const std::size_t i = std::size_t(taskNumber);
    info.task = _combinedArray[i];
    info.taskTemplate = _templates[i];
    info.progress = playerinfo.GetCurrentTaskProgress(taskNumber);
    // Completion is judged on the profile value, before the run count replaces it: goal 100,
    // stored 0 and 40 in this run give progress 40, not complete.
    info.complete = info.task.aim <= info.progress;
    if (!info.complete && info.taskTemplate.singleRun && _currentRunProgress)
        info.progress = (*_currentRunProgress)[i];
    return info;
}

std::array<TaskInfo, 3> TasksManager::GetTaskInfo() {
    return {GetTaskInfo(0), GetTaskInfo(1), GetTaskInfo(2)};
}

void TasksManager::SetCurrentTaskSet(int v) {
    if (v == currentTaskSet()) return;
    const int count = taskSetCount();
    if (count == 0) return;
    playerinfo.InitCurrentTaskSet(std::clamp(v, 0, count - 1), TasksData::kTasksPerSet, true);
}

void TasksManager::SetInRun(bool value) {
    if (value) {
        if (!_currentRunProgress) _currentRunProgress = std::array<int, 3>{0, 0, 0};
        ReserveCompletedText();
        return;
    }
    if (!_currentRunProgress) return;
    const UIScreenController* screens = UIScreenController::Instance();
    const bool quitFromPause = screens && screens->TopScreen() == "PauseUI";
    if (!quitFromPause && EnsureCurrent()) {
        const int set = _currentTaskSetLoaded;
        // The loop must stop when a completion installs the next set: the run array is then all 0,
        // which is below any positive goal, so the new missions would complete unplayed.
        for (int i = 0; i < 3 && _currentTaskSetLoaded == set; ++i) {
            const TaskTemplate& t = _templates[std::size_t(i)];
            if (!t.singleRun || !t.completeIfLess) continue;
            if ((*_currentRunProgress)[std::size_t(i)] >= Goal(i) ||
                playerinfo.GetCurrentTaskProgress(i) >= Goal(i))
                continue;
            playerinfo.SetCurrentTaskProgress(i, Goal(i));
            Complete(i);
        }
    }
    // This has to come before the reset, because PlayerDidThis skips one-run missions outside a
    // run. The time is cut to a whole number, 12.9 to 12, and the streak is then removed so that
    // it does not carry into the next run.
    if (const Character* character = Character::Instance())
        PlayerDidThis(TaskTarget::StayInOneLane, int(engine::Time::time() - character->sameLaneTimeStamp),
                      -1);
    RemoveProgressForThis(TaskTarget::StayInOneLane);
    _currentRunProgress.reset();
}

void TasksManager::OnChangeIsCharacterOnGround(engine::Transform& characterTransform) {
    if (characterTransform.localPosition().y < 1.0f)
        RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
}

std::string TasksManager::FormatText(std::string_view text, int goal, int left) {
    std::string out;
    out.reserve(text.size() + 8);
    FormatText(text, goal, left, out);
    return out;
}

// Only {0} and {1} are replaced; {2} or an unfinished brace at the end is copied as it stands. The
// text must not be a view into out, which is cleared first.
void TasksManager::FormatText(std::string_view text, int goal, int left, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
            (text[i + 1] == '0' || text[i + 1] == '1')) {
            engine::ui::NumberFormat::Append(text[i + 1] == '0' ? goal : left, {}, out);
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
}
