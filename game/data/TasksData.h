#pragma once
// The mission tables: the template of each kind of mission ("Text/Task/taskTemplates"), the storyline
// sets played once in order ("Text/Task/storylineTasks") and the repeatable sets cycled for ever
// after them ("Text/Task/repeatableTasks"). A service of the running world, read once at start-up
// (or on first use) and only read afterwards.
//
// The sets are checked as they load, so a fault stops start-up with the file and set named instead
// of surfacing mid-run: every set has at least three missions (more are ignored), every mission has
// a template, and there is at least one repeatable set to cycle through.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/TaskTemplate.h"

class TasksData {
public:
    static constexpr int kTasksPerSet = 3;
    static constexpr const char* kTemplatesPath = "Text/Task/taskTemplates";
    static constexpr const char* kStorylinePath = "Text/Task/storylineTasks";
    static constexpr const char* kRepeatablePath = "Text/Task/repeatableTasks";

    static TasksData& Instance();

    // Reads the repeatable sets, the storyline sets, then the templates. False (each fault logged
    // with its file and entry) when a table is missing or breaks a rule.
    bool LoadFiles();
    // The same from texts (nothing = the resource is missing).
    bool LoadTexts(const std::optional<std::string>& templates, const std::optional<std::string>& storyline,
                   const std::optional<std::string>& repeatable);
    // Loads the shipped tables when nothing was loaded yet.
    void EnsureLoaded();
    bool loaded() const { return _loaded; }

    // The template of a kind of mission, or nullptr.
    const TaskTemplate* Find(TaskType type) const;

    std::map<TaskType, TaskTemplate> taskTemplates;
    std::vector<std::vector<Task>> singleuseTasks;
    std::vector<std::vector<Task>> repeatableTasks;

private:
    bool _loaded = false;
};
