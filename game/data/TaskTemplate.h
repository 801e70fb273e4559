#pragma once
// The rows of the mission tables: a template per kind of mission (what counts and how progress is
// compared with the goal), a mission (its kind and goal) and what a display is told of one mission.
#include "game/common/TaskTarget.h"
#include "game/data/TaskType.h"
#include "game/text/LanguageKey.h"

struct TaskTemplate {
    // For a goal above 1, with {0} = the goal and {1} = what is left; the Single forms for a goal of 1.
    LanguageKey description = LanguageKey::Null;
    LanguageKey descriptionSingle = LanguageKey::Null;
    // Shown when the mission completes, {0} = the goal.
    LanguageKey ultraShortDescription = LanguageKey::Null;
    LanguageKey ultraShortDescriptionSingle = LanguageKey::Null;
    TaskTarget taskTarget = TaskTarget::none;
    bool singleRun = false;        // the goal must be reached within one run
    bool completeIfLess = false;   // complete while the value stays at or below the goal
    bool completeIfEqual = false;  // complete only when the value equals the goal
};

struct Task {
    TaskType type = TaskType::none;
    int aim = 0;
};

struct TaskInfo {
    Task task;
    TaskTemplate taskTemplate;
    int progress = 0;
    bool complete = false;
};
