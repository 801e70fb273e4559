/*
 * Fills the mission rows, the progress and the reward from the task manager and the profile. Init
 * looks up the widgets once; Show runs the daily check and then Refresh, which compares the new
 * state with the cached one and stops there when they agree. After a redraw AnimateChecks handles
 * the check marks as a sequence, and the cache is stored for the next comparison.
 */
#include "game/ui/TaskPopup.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/text/Strings.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(TaskPopup);

namespace {
constexpr float kCheckPopSeconds = 0.25f;
constexpr float kCompletedTextAlpha = 0.5f;

// Replaces the first occurrence only; a text without the placeholder comes back as it was.
std::string Replace(std::string text, std::string_view what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}
}  // namespace

void TaskPopup::Init() {
    UIBaseScreen::Init();
    engine::GameObject& root = gameObject();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = screen_parts::Object(root, "Mission" + std::to_string(i + 1));
        // A missing row keeps its empty refs, and Refresh and AnimateChecks pass over them.
        if (!row) continue;
        _rows[std::size_t(i)] = {screen_parts::Find<engine::ui::UILabel>(*row, "Number"),
                                 screen_parts::Find<engine::ui::UILabel>(*row, "Text"),
                                 screen_parts::Find<engine::ui::UISprite>(*row, "Check")};
    }
    _progressBar = screen_parts::Find<engine::ui::UIProgressBar>(root, "ProgressBar");
}

void TaskPopup::Show() {
    UIBaseScreen::Show();
    PlayerInfo::Instance().CheckIfWeShouldRemoveProgressForDailyQuestInRow();
    Refresh();
}

bool TaskPopup::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    // Anything but "Close" is reported as unhandled, without asking the base screen.
    if (operation != "Close") return false;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
    return true;
}

int TaskPopup::Remaining(const TaskInfo& info) {
    switch (info.task.type) {
        case TaskType::TimeDeath: {
            const UIScreenController* screens = UIScreenController::Instance();
            const Game* game = Game::Instance();
            if (!screens || !game || screens->TopScreen() != "PauseUI") return 0;
            // Whole seconds since the start: a run begun at 100.0 and read at 142.7 gives 42.
            return int(std::floor(engine::World::Current().clock.time - game->startTime));
        }
        case TaskType::OneOfEachPowerup: {
            if (!TasksManager::Instance().inRun()) return 4;
            const GameStats& stats = GameStats::Instance();
            // Counts the kinds with no pickup yet: pickups of 2, 0, 1 and 0 leave 2.
            int left = 0;
            for (int picked : {stats.doubleMultiplierPickups.value(), stats.coinMagnetsPickups.value(),
                               stats.superShoesPickups.value(), stats.flypackPickups.value()})
                left += picked == 0;
            return left;
        }
        // An aim of 500 with 120 done leaves 380.
        default: return info.task.aim - info.progress;
    }
}

std::string TaskPopup::MissionText(const TaskInfo& info) {
    const TaskTemplate& t = info.taskTemplate;
    // The aim picks the wording, not what is left: a mission with an aim of 5 and one to go still
    // takes the plural text. Once complete, 0 is passed as the remainder and Remaining is not
    // asked.
    const bool single = info.task.aim == 1;
    const LanguageKey key = info.complete ? (single ? t.ultraShortDescriptionSingle : t.ultraShortDescription)
                                          : (single ? t.descriptionSingle : t.description);
    return TasksManager::FormatText(Strings::Instance().Get(key), info.task.aim,
                                    info.complete ? 0 : Remaining(info));
}

bool TaskPopup::Unchanged(const std::array<TaskInfo, 3>& infos, int set) const {
    // The set is compared first, so moving to a new set counts as a change even when its missions
    // have the same progress as the old ones.
    if (!_cachedInfos || _cachedSet != set) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if ((*_cachedInfos)[i].progress != infos[i].progress ||
            (*_cachedInfos)[i].complete != infos[i].complete)
            return false;
    return true;
}

void TaskPopup::Refresh() {
    TasksManager& tasks = TasksManager::Instance();
    const std::array<TaskInfo, 3> infos = tasks.GetTaskInfo();
    const int set = tasks.currentTaskSet();
    if (Unchanged(infos, set)) return;

    std::array<bool, 3> complete{};
    int done = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const TaskInfo& info = infos[i];
        complete[i] = info.complete;
        done += info.complete;
        const Row& row = _rows[i];
        if (engine::ui::UILabel* number = row.number.get())
            number->text = info.complete ? "" : std::to_string(i + 1);
        if (engine::ui::UILabel* text = row.text.get()) {
            text->text = MissionText(info);
            text->color.a = info.complete ? kCompletedTextAlpha : 1.f;
        }
    }
    // An earlier pass may still be waiting for its frame with the old states; stopped here, it
    // cannot change the marks after the new one.
    StopAllSequences();
    StartSequence(AnimateChecks(complete));

    Strings& strings = Strings::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    // Two missions done give about 0.67 here and "2/3" in the label below.
    if (engine::ui::UIProgressBar* bar = _progressBar.get()) bar->SetValue(float(done) / 3.f);
    screen_parts::SetText(
        gameObject(), "ProgressLabel",
        Replace(strings.Get(LanguageKey::TASK_POPUP_PROGRESS_DONE), "{0}", std::to_string(done) + "/3"));
    screen_parts::SetText(gameObject(), "SetLabel",
                          strings.Get(LanguageKey::TASK_POPUP_TASK_SET_NUMBER) + " " +
                              std::to_string(profile.taskCompletedSum()));
    ShowReward(profile.rawMultiplier());

    // Stored last, and only after a redraw, so the cache holds the state the widgets were filled
    // from.
    _cachedInfos = infos;
    _cachedSet = set;
}

void TaskPopup::ShowReward(int rawMultiplier) {
    Strings& strings = Strings::Instance();
    engine::GameObject& root = gameObject();
    const bool top = rawMultiplier >= PlayerInfo::kHighestRawMultiplier;
    screen_parts::SetText(root, "RewardLine1",
                          strings.Get(top ? LanguageKey::TASK_POPUP_SUPER : LanguageKey::TASK_POPUP_SCORE));
    screen_parts::SetText(
        root, "RewardLine2",
        strings.Get(top ? LanguageKey::TASK_POPUP_MYSTERY_BOX : LanguageKey::TASK_POPUP_MULTIPLIER));
    // The goal is the next step: below the top, a raw multiplier of 4 shows "x5". At the top both
    // goal texts are emptied and the box is shown instead.
    screen_parts::SetText(root, "Goal", top ? "" : "x" + std::to_string(rawMultiplier + 1));
    screen_parts::SetText(root, "GoalLine2", top ? "" : strings.Get(LanguageKey::TASK_POPUP_SCORE));
    screen_parts::Show(root, "SuperBox", top);
}

engine::Sequence TaskPopup::AnimateChecks(std::array<bool, 3> complete) {
    co_await engine::NextFrame();
    for (std::size_t i = 0; i < 3; ++i) {
        engine::ui::UISprite* check = _rows[i].check.get();
        if (!check) continue;
        engine::GameObject& mark = check->gameObject();
        if (!complete[i]) {
            mark.SetActive(false);
        } else if (!mark.activeSelf()) {
            // Reached only for a mark that was hidden, so one already showing does not pop again.
            // The small scale is set before activation, so the mark is not seen at full size
            // first.
            check->scale = engine::Vector2(0.2f);
            mark.SetActive(true);
            // Real time, so the pop also plays when the popup is open over a paused run.
            check->TweenScale(engine::Vector2(1.f), kCheckPopSeconds, engine::ui::UIWidget::TweenTime::Real);
        }
    }
}
