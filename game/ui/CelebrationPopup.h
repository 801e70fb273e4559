#pragma once
// The reward reveal as it stands for now: it names what is waiting (the mystery boxes found in the
// run) and "Collect" pays it and closes. The reveal with its models and fast-forward replaces this.
#include <string_view>

#include "game/ui/UIBaseScreen.h"

class CelebrationPopup : public UIBaseScreen {
    ENGINE_COMPONENT(CelebrationPopup, UIBaseScreen)
  public:
    void Show() override;
    // Pays what is waiting and closes the popup.
    void Collect();

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
};
