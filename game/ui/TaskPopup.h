#pragma once
// The mission list ("Task_Popup", "Task_popup"): the three missions of the current set with what is
// left of each, how much of the set is done, the set's number and what completing it brings (the next
// score multiplier, or a super mystery box once the multiplier is at its top). It is opened from the
// main menu, the pause screen and the mission guideline, and redraws itself each time it is shown;
// when nothing changed since the last time it keeps what it shows, so its check marks only animate
// for a mission that was completed in between.
#include <array>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/data/TaskTemplate.h"
#include "game/ui/UIBaseScreen.h"

namespace engine::ui {
class UILabel;
class UISprite;
class UIProgressBar;
}  // namespace engine::ui

class TaskPopup : public UIBaseScreen {
    ENGINE_COMPONENT(TaskPopup, UIBaseScreen)
public:
    // Mends a broken daily streak's missions first, then redraws.
    void Show() override;
    void Init() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // Redraws the missions, the set's progress and its reward; nothing when none of it changed.
    void Refresh();
    // The {1} of a mission's text: what is left of its goal; for TimeDeath the run's whole seconds
    // while the pause screen is on top (else 0), for OneOfEachPowerup the timed power-ups not yet
    // picked up in this run (all four outside a run).
    static int Remaining(const TaskInfo& info);
    // The text shown for a mission: its short description once complete, else its description.
    static std::string MissionText(const TaskInfo& info);

private:
    struct Row {
        engine::Ref<engine::ui::UILabel> number;
        engine::Ref<engine::ui::UILabel> text;
        engine::Ref<engine::ui::UISprite> check;
    };
    bool Unchanged(const std::array<TaskInfo, 3>& infos, int set) const;
    void ShowReward(int rawMultiplier);
    // One frame after a redraw the check marks follow the missions; a new one pops in.
    engine::Sequence AnimateChecks(std::array<bool, 3> complete);

    std::array<Row, 3> _rows;
    engine::Ref<engine::ui::UIProgressBar> _progressBar;
    std::optional<std::array<TaskInfo, 3>> _cachedInfos;
    int _cachedSet = -1;
};
