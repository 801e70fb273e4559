#pragma once
// Records what the run reports to the missions (every PlayerDidThis and every removal of progress)
// by listening to the mission manager of the current world, for tests that check who reports what.
// Also installs a small mission set of a test's own as the current one.
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "game/common/TaskTarget.h"
#include "game/data/TaskTemplate.h"

class TasksManager;

class MissionRecorder {
public:
    struct Report {
        TaskTarget target;
        int magnitude;
        int taskToIgnore;
        bool operator==(const Report&) const = default;
    };

    // Listens to the current world's mission manager (created if needed).
    MissionRecorder();
    ~MissionRecorder();
    MissionRecorder(const MissionRecorder&) = delete;
    MissionRecorder& operator=(const MissionRecorder&) = delete;

    std::vector<Report> reports;
    std::vector<TaskTarget> removals;
    // Sum of the magnitudes reported under one target since the record was last cleared.
    long long Total(TaskTarget target) const;
    void ClearRecord();

    // Makes `tasks` the missions of the first storyline set and starts it afresh, with a new
    // mission manager (call before a recorder is made).
    static void InstallFirstSet(const std::vector<Task>& tasks);

private:
    TasksManager* _tasks;
    engine::EventHandle _reported{}, _removed{};
};
