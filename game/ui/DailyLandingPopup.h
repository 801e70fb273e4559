#pragma once
// The daily award popup ("DailyRewardsPopup"): one cell per day of the streak table, today's cell
// lit, the days already collected ticked, and either the collect button or the come-back-tomorrow
// notice. Collecting hands today's award out (DailyLandingPayout) and redraws the cells once the
// player has it.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/UIBaseScreen.h"

class DailyLandingAward;

// One day's cell: its day text, the award's amount and icon, the check mark and the dimmed
// background of a day that is not today.
class DailyLandingHelp : public engine::Component {
    ENGINE_COMPONENT(DailyLandingHelp, engine::Component)
public:
    int dayIndex = 1;
    engine::Color dayLblActive{0.11f, 0.14f, 0.25f, 1}, rewardLblActive{0.11f, 0.14f, 0.25f, 1};
    engine::Color dayLblInactive{0.78f, 0.83f, 0.96f, 1}, rewardLblInactive{1, 1, 1, 1};

    // Takes the award of its day; a box hides the amount.
    void Setup(int day);
    // today: this is today's cell; checked: its award was collected.
    void Refresh(bool today, bool checked);
    const DailyLandingAward* award() const { return _award; }

    void Load(const nlohmann::json& data) override;

private:
    const DailyLandingAward* _award = nullptr;
};

class DailyLandingPopup : public UIBaseScreen {
    ENGINE_COMPONENT(DailyLandingPopup, UIBaseScreen)
public:
    void Init() override;
    void Show() override;
    // Back on top: a reward popup closed without the award taken offers Collect again.
    void GainFocus() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // Redraws the cells from the profile's streak.
    void Refresh();
    void OnReceiceClick();
    const std::vector<engine::Ref<DailyLandingHelp>>& helps() const { return _helps; }

private:
    std::vector<engine::Ref<DailyLandingHelp>> _helps;
    bool _collecting = false;
};
