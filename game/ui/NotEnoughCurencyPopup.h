#pragma once
// The notice shown when the balance is too low for a purchase: what the player wanted and how many
// coins or keys are missing. It stands where a store of currency packs would open; nothing was
// charged when it shows.
#include "game/ui/UIBaseScreen.h"

class NotEnoughCurencyPopup : public UIBaseScreen {
    ENGINE_COMPONENT(NotEnoughCurencyPopup, UIBaseScreen)
public:
    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
};
