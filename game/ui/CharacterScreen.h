#pragma once
// The character screen ("CharacterScreen"): the shown runner drawn in the colours of the outfit
// shown, its name and place in the roster, arrows to the neighbours, the outfit buttons, and the
// select button that selects, buys or tells what is still missing (CharacterScreenSelectButton).
#include <string_view>

#include "engine/core/Event.h"
#include "game/ui/CharacterScreenSelectButton.h"
#include "game/ui/UIBaseScreen.h"

class CharacterScreen : public UIBaseScreen {
    ENGINE_COMPONENT(CharacterScreen, UIBaseScreen)
public:
    static constexpr int kOutfitButtons = 3;

    void Init() override;
    void Show() override;
    void Hide() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

    // Redraws everything from the manager's shown character and the profile.
    void Refresh();
    // What the select button offers now.
    CharacterScreenSelectButton::Display ButtonDisplay() const;
    void OnDestroy() override;

private:
    void DrawFigure();
    void PressSelect();

    engine::EventHandle _shownHandle = 0;
    bool _celebrating = false;  // hidden under an unlock celebration, to come back as it was
};
