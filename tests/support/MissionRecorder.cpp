/*
 * Subscribes to the mission manager's two events and appends what they carry to public lists,
 * which Total sums and ClearRecord empties.
 */
#include "support/MissionRecorder.h"

#include "engine/core/World.h"
#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"

MissionRecorder::MissionRecorder() : _tasks(&TasksManager::Instance()) {
    // The callbacks hold this object's address, so they must be removed before it dies while the
    // manager lives on.
    _reported = _tasks->onReported.Add([this](TaskTarget t, int m, int ignore) {
        reports.push_back({t, m, ignore});
    });
    _removed = _tasks->onProgressRemoved.Add([this](TaskTarget t) { removals.push_back(t); });
}

MissionRecorder::~MissionRecorder() {
    // The world (and its manager) may be gone already.
    engine::World* w = engine::World::CurrentOrNull();
    // A restarted world has another manager, where these handles mean nothing, so only the one
    // subscribed to is touched.
    if (!w || w->ServiceIfExists<TasksManager>() != _tasks) return;
    _tasks->onReported.Remove(_reported);
    _tasks->onProgressRemoved.Remove(_removed);
}

long long MissionRecorder::Total(TaskTarget target) const {
    long long sum = 0;
    for (const Report& r : reports)
        if (r.target == target) sum += r.magnitude;
    return sum;
}

void MissionRecorder::ClearRecord() {
    reports.clear();
    removals.clear();
}

void MissionRecorder::InstallFirstSet(const std::vector<Task>& tasks) {
    TasksData& data = TasksData::Instance();
    data.EnsureLoaded();
    // Loading comes first, because at(0) throws when there is no set to replace.
    data.singleuseTasks.at(0) = tasks;
    engine::World::Current().ResetService<TasksManager>();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.InitCurrentTaskSet(-1, 0, true);
    profile.InitCurrentTaskSet(0, TasksData::kTasksPerSet, true);
}
