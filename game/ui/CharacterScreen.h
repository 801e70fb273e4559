#pragma once
// The character screen ("CharacterScreen"): the shown runner as a 3D model in the outfit shown
// (swinging in as the list moves), its name and place in the roster, arrows to the neighbours, the outfit
// buttons, and the select button that selects, buys or tells what is still missing
// (CharacterScreenSelectButton).
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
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
    // The shown runner on the character anchor, rebuilt only when the character or outfit changes.
    void ShowModel();
    void HideModel();
    void PressSelect();

    engine::EventHandle _shownHandle = 0;
    bool _celebrating = false;
    engine::Ref<engine::GameObject> _model;
    std::pair<Characters::CharacterType, int> _modelShown{Characters::CharacterType::none, -1};
    int _swing = 0;  // the direction of the last step through the list, until the model swings in  // hidden
                     // under an unlock celebration, to come back as it was
};
