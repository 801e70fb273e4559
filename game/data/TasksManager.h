#pragma once
// The mission manager: the player always works on one set of three missions. Everything that can
// count towards a mission reports it here with PlayerDidThis; the manager matches the report against
// the current missions, keeps their progress in the profile (and, for one-run missions, in a per-run
// array), completes missions and advances sets: storyline sets once in order, then the repeatable
// sets for ever, each completed repeatable set granting a super mystery box. A service of the
// running world; the set index and progress live in the profile, so they survive restarts.
//
// The current missions are re-read from the tables whenever the profile's set index changes, so a
// report costs a few comparisons and never allocates unless a mission completes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/common/TaskTarget.h"
#include "game/data/TaskTemplate.h"

namespace engine {
class Transform;
}
class PlayerInfo;

class TasksManager {
public:
    static TasksManager& Instance();
    // Starts the first set for a profile that has none yet.
    TasksManager();

    // Reports `magnitude` occurrences (or an amount) of an event; `taskToIgnore` is a mission slot
    // (0..2) that must not count it, or -1.
    void PlayerDidThis(TaskTarget myTask, int magnitude = 1, int taskToIgnore = -1);
    // A streak was broken: the incomplete current missions with that target start again from 0.
    void RemoveProgressForThis(TaskTarget myTask);
    // Whether a current mission with that target is still open.
    bool IsTaskTargetActive(TaskTarget target);
    // Completes mission slot `taskNumber` without it being done (bought in the upgrade shop).
    void SkipTask(int taskNumber);
    std::array<TaskInfo, 3> GetTaskInfo();
    TaskInfo GetTaskInfo(int taskNumber);

    int currentTaskSet() const;
    // Installs set v (clamped to the sets there are) with its progress reset; nothing when v is current.
    void SetCurrentTaskSet(int v);
    int taskSetCount() const;
    int taskSetStoryCount() const;
    // True while a run is in progress (between the in-run display showing and the run's end).
    bool inRun() const { return _currentRunProgress.has_value(); }
    // true: starts the run's progress (kept when a run is already in progress). false: ends the run;
    // unless the player quit from the pause screen, the one-run "stay below the goal" missions that
    // did stay below it complete.
    void SetInRun(bool value);
    // The character's grounded state changed: touching the ground (local height below 1) breaks the
    // coins-without-touching-the-ground streak.
    void OnChangeIsCharacterOnGround(engine::Transform& characterTransform);
    // Start-up repair: a set whose three missions are all complete advances to the next set.
    void AdvanceIfSetComplete();
    // A mission text with {0} = the goal and {1} = what is left.
    static std::string FormatText(std::string_view text, int goal, int left);
    // The same written into `out` (replacing what it held), so a buffer that is kept needs no heap.
    static void FormatText(std::string_view text, int goal, int left, std::string& out);

    // Raised when a set completes, after the next set is installed.
    engine::Event<> onTaskSetComplete;
    // Raised when a mission completes, with its short description (valid during the call only).
    engine::Event<const std::string&> onTaskComplete;
    // Every report and every removal of progress, as received (for observers such as tests).
    engine::Event<TaskTarget, int, int> onReported;
    engine::Event<TaskTarget> onProgressRemoved;

private:
    // Rebuilds the current missions when the profile's set changed; false when there are none.
    bool EnsureCurrent();
    void Complete(int slot);
    void AdvanceSet();
    // Gives the completion text room for the longest one in the selected language.
    void ReserveCompletedText();
    int Goal(int slot) const { return _combinedArray[std::size_t(slot)].aim; }

    PlayerInfo& playerinfo;
    std::array<Task, 3> _combinedArray{};
    std::array<TaskTemplate, 3> _templates{};
    int _currentTaskSetLoaded = -1;
    std::optional<std::array<int, 3>> _currentRunProgress;
    // The completed mission's text, kept with its room from one completion to the next.
    std::string _completedText;
    std::string _completedTextLanguage;  // the language whose texts _completedText has room for
};
