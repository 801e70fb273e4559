#pragma once
// A menu button that explains itself once. While its guideline is due (the profile says the
// explanation should be shown and has not been), the button wears its info icon and its first click
// opens "TutorialPopup" and marks the guideline shown; from then on it does its normal action. The
// guidelines come one at a time: the helmet's first, then the missions', then the player menu's.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UIBasicButton.h"

class GuidelineButton : public UIBasicButton {
    ENGINE_COMPONENT(GuidelineButton, UIBasicButton)
public:
    enum class GuidelineButtonType : std::int32_t {
        _notSet = 0,
        helmet = 1,
        task1 = 2,
        playerMenuIntroduction = 3,
        shopMenuIntroduction = 4,
    };

    GuidelineButtonType guidelineButtonType = GuidelineButtonType::_notSet;
    std::string infoIconName = "GuidelineIcon";  // a child shown while the guideline is due

    // Whether the guideline of this button is due now.
    bool ShouldInfoIconShow() const;
    bool showIcon() const { return _showIcon; }

    GuidelineButton() { _wantsUpdate = true; }
    void Send() override;
    // A due guideline that something else has explained meanwhile (the main menu's arrival steps
    // open the mission list and the character screen themselves) loses its badge.
    void Update() override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;

private:
    void ShowIcon();
    bool _showIcon = false;
    engine::Ref<engine::GameObject> _icon;
};
