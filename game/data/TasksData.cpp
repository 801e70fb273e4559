#include "game/data/TasksData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

namespace {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TaskType ReadType(const nlohmann::json& row, const char* member) {
    const nlohmann::json* v = DataTable::Member(row, member);
    if (!v) return TaskType::none;
    if (!v->is_string()) throw LoadError(std::string("\"") + member + "\" is not a name");
    const auto type = ParseTaskType(v->get<std::string>());
    if (!type) throw LoadError("\"" + v->get<std::string>() + "\" is not a kind of mission");
    return *type;
}

TaskTemplate ParseTemplate(const std::string& text) {
    const nlohmann::json row = DataTable::Parse(text);
    if (!row.is_object()) throw LoadError("the template is not a JSON object");
    TaskTemplate t;
    DataTable::ReadKey(row, "description", t.description);
    DataTable::ReadKey(row, "descriptionSingle", t.descriptionSingle);
    DataTable::ReadKey(row, "ultraShortDescription", t.ultraShortDescription);
    DataTable::ReadKey(row, "ultraShortDescriptionSingle", t.ultraShortDescriptionSingle);
    if (const nlohmann::json* v = DataTable::Member(row, "taskTarget")) {
        const auto target = v->is_string() ? ParseTaskTarget(v->get<std::string>()) : std::nullopt;
        if (!target || ToString(*target) != v->get<std::string>())
            throw LoadError("\"taskTarget\" " + v->dump() + " is not a reported target");
        t.taskTarget = *target;
    }
    for (auto [member, flag] :
         {std::pair{"singleRun", &t.singleRun}, std::pair{"completeIfLess", &t.completeIfLess},
          std::pair{"completeIfEqual", &t.completeIfEqual}})
        if (DataTable::Member(row, member) && !DataTable::ReadBool(row, member, *flag))
            throw LoadError(std::string("\"") + member + "\" is not true or false");
    return t;
}

Task ParseTask(const std::string& text) {
    const nlohmann::json row = DataTable::Parse(text);
    if (!row.is_object()) throw LoadError("the mission is not a JSON object");
    Task task;
    task.type = ReadType(row, "type");
    if (DataTable::Member(row, "goal") && !DataTable::ReadInt(row, "goal", task.aim))
        throw LoadError("\"goal\" is not a whole number");
    if (task.aim < 1) throw LoadError("\"goal\" must be 1 or more");
    return task;
}

std::vector<std::vector<Task>> ParseSets(const std::string& path, const std::string& text) {
    const nlohmann::json sets = DataTable::Parse(text);
    if (!sets.is_array()) throw LoadError(path + ": the table is not a JSON array");
    std::vector<std::vector<Task>> out;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string where = path + ", set " + std::to_string(i);
        try {
            const nlohmann::json tasks = DataTable::Parse(DataTable::NestedText(sets[i], "the set"));
            if (!tasks.is_array()) throw LoadError("the set is not a JSON array");
            if (tasks.size() < std::size_t(TasksData::kTasksPerSet))
                throw LoadError("a set needs " + std::to_string(TasksData::kTasksPerSet) +
                                " missions, it has " + std::to_string(tasks.size()));
            std::vector<Task> set;
            for (int k = 0; k < TasksData::kTasksPerSet; ++k)
                set.push_back(ParseTask(DataTable::NestedText(tasks[std::size_t(k)], "the mission")));
            out.push_back(std::move(set));
        } catch (const std::exception& e) {
            throw LoadError(where + ": " + e.what());
        }
    }
    return out;
}

}  // namespace

TasksData& TasksData::Instance() { return engine::World::Current().Service<TasksData>(); }

bool TasksData::LoadFiles() {
    engine::Resources& res = engine::World::Current().resources;
    return LoadTexts(res.LoadText(kTemplatesPath), res.LoadText(kStorylinePath),
                     res.LoadText(kRepeatablePath));
}

void TasksData::EnsureLoaded() {
    if (!_loaded) LoadFiles();
}

bool TasksData::LoadTexts(const std::optional<std::string>& templates,
                          const std::optional<std::string>& storyline,
                          const std::optional<std::string>& repeatable) {
    _loaded = true;
    taskTemplates.clear();
    singleuseTasks.clear();
    repeatableTasks.clear();
    bool ok = true;
    auto missing = [&ok](const char* path) {
        engine::Log::Error(std::string("The file is not exist. (") + path + ")");
        ok = false;
    };
    try {
        if (repeatable)
            repeatableTasks = ParseSets(kRepeatablePath, *repeatable);
        else
            missing(kRepeatablePath);
        if (storyline)
            singleuseTasks = ParseSets(kStorylinePath, *storyline);
        else
            missing(kStorylinePath);
        if (!templates) {
            missing(kTemplatesPath);
        } else {
            const nlohmann::json table = DataTable::Parse(*templates);
            if (!table.is_object())
                throw LoadError(std::string(kTemplatesPath) + ": the table is not a JSON object");
            for (const auto& [name, value] : table.items()) {
                const auto type = ParseTaskType(name);
                try {
                    if (!type) throw LoadError("\"" + name + "\" is not a kind of mission");
                    taskTemplates[*type] = ParseTemplate(DataTable::NestedText(value, "the template"));
                } catch (const std::exception& e) {
                    throw LoadError(std::string(kTemplatesPath) + ", entry " + name + ": " + e.what());
                }
            }
        }
    } catch (const DataTable::Error& e) {
        const std::string what = e.duplicate.empty() ? e.what() : "\"" + e.duplicate + "\" is given twice";
        engine::Log::Error("The mission tables could not be read: " + what);
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The mission tables could not be read: ") + e.what());
        return false;
    }
    if (!ok) return false;
    if (repeatableTasks.empty()) {
        engine::Log::Error(std::string("The mission tables could not be read: ") + kRepeatablePath +
                           " holds no set to repeat");
        return false;
    }
    // Every mission needs its template: a set that names a kind without one could never be shown.
    for (const auto& [path, sets] :
         {std::pair{kStorylinePath, &singleuseTasks}, std::pair{kRepeatablePath, &repeatableTasks}})
        for (std::size_t i = 0; i < sets->size(); ++i)
            for (const Task& task : (*sets)[i])
                if (!Find(task.type)) {
                    engine::Log::Error(std::string("The mission tables could not be read: ") + path +
                                       ", set " + std::to_string(i) + ": the mission " +
                                       std::string(ToString(task.type)) + " has no template in " +
                                       kTemplatesPath);
                    ok = false;
                }
    return ok;
}

const TaskTemplate* TasksData::Find(TaskType type) const {
    auto it = taskTemplates.find(type);
    return it == taskTemplates.end() ? nullptr : &it->second;
}
