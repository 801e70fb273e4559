#pragma once
// The confirm and cancel buttons of the onboarding popups. Confirming opens what the popup was
// about (the missions, the friends page, the helmet popup with three free helmets); both then close
// the popup in front.
#include <cstdint>

#include "game/ui/UIBasicButton.h"

class TutorialButton : public UIBasicButton {
    ENGINE_COMPONENT(TutorialButton, UIBasicButton)
public:
    enum class ButtonAction : std::int32_t { Ok = 0, Cancel = 1 };
    enum class TutorialPopupType : std::int32_t {
        _notSet = 0,
        Tasks1 = 1,
        Tasks2 = 2,
        Facebook = 3,
        CollectFromFriends = 4,
        Helmets = 5,
        ChangeLog = 6,
        ChangeLogEndGame = 7,
    };
    static constexpr int NUMBER_OF_FREE_HOVERBOARDS = 3;

    ButtonAction buttonAction = ButtonAction::Ok;
    TutorialPopupType tutorialType = TutorialPopupType::_notSet;

    void Send() override;
    void Load(const nlohmann::json& data) override;
};
