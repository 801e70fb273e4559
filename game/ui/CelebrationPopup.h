#pragma once
// The reward reveal as it stands for now: it names what is waiting (the mystery boxes found in the
// run, the profile's pending rewards) and "Collect" pays the rewards through the controller and
// closes. The reveal with its models, the box contents and the fast-forward replaces this.
#include <string_view>

#include "game/ui/UIBaseScreen.h"

class CelebrationPopup : public UIBaseScreen {
    ENGINE_COMPONENT(CelebrationPopup, UIBaseScreen)
public:
    // Rewards that a celebration would show now.
    static int RewardsWaiting();

    void Show() override;
    // Pays what is waiting and closes the popup.
    void Collect();

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
};
