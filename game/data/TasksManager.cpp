#include "game/data/TasksManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"


TasksManager& TasksManager::Instance() { return engine::World::Current().Service<TasksManager>(); }

void TasksManager::PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore) {
    if (reports.size() >= keep) reports.erase(reports.begin(), reports.begin() + reports.size() / 2);
    reports.push_back({myTask, magnitude, taskToIgnore});
    _totals[myTask] += magnitude;
}

void TasksManager::RemoveProgressForThis(TaskTarget myTask) {
    // Every touch of the ground resets a streak: like the reports, only the latest `keep` are kept.
    if (removals.size() >= keep) removals.erase(removals.begin(), removals.begin() + removals.size() / 2);
    removals.push_back(myTask);
}

void TasksManager::ResetProgressForTaskIndex(int index) {}

void TasksManager::OnChangeIsCharacterOnGround(engine::Transform& characterTransform) {
    if (characterTransform.localPosition().y < 1.0f) RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
}

long long TasksManager::Total(TaskTarget target) const {
    auto it = _totals.find(target);
    return it == _totals.end() ? 0 : it->second;
}

void TasksManager::ClearRecord() {
    reports.clear();
    removals.clear();
    _totals.clear();
}

