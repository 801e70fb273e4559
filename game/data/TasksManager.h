#pragma once
// Stand-in for the mission manager: it records every report the run makes (target, magnitude,
// slot to ignore) and every progress reset, and answers IsTaskTargetActive from a set of targets a
// test or a later mission system fills in. A service of the running world.
#include <map>
#include <set>
#include <vector>

#include <string>

#include "engine/core/Event.h"
#include "game/common/TaskTarget.h"

namespace engine {
class Transform;
}


class TasksManager {
public:
    static TasksManager& Instance();

    struct Report {
        TaskTarget target;
        int magnitude;
        int taskToIgnore;
        bool operator==(const Report&) const = default;
    };

    void PlayerDidThis(TaskTarget myTask, int magnitude = 1, int taskToIgnore = -1);
    void RemoveProgressForThis(TaskTarget myTask);
    void ResetProgressForTaskIndex(int index);
    bool IsTaskTargetActive(TaskTarget target) const { return activeTargets.count(target) > 0; }
    // The number of storyline mission sets (prices stop rising past it).
    int taskSetStoryCount() const { return storySetCount; }
    // The character's grounded state changed: touching the ground (local height below 1) breaks the
    // coins-without-touching-the-ground streak.
    void OnChangeIsCharacterOnGround(engine::Transform& characterTransform);

    // What was reported, in order, and the removals of progress, in order (each: the latest `keep`).
    std::vector<Report> reports;
    std::size_t keep = 4096;
    std::vector<TaskTarget> removals;
    std::set<TaskTarget> activeTargets;
    // A run is being played (the in-run display sets it, the game over clears it).
    bool inRun = false;
    int storySetCount = 0;

    // A mission was completed (its completion text); a whole set was completed.
    engine::Event<const std::string&> onTaskComplete;
    engine::Event<> onTaskSetComplete;

    // Sum of the magnitudes reported under one target since the record was last cleared.
    long long Total(TaskTarget target) const;
    void ClearRecord();

private:
    std::map<TaskTarget, long long> _totals;
};

