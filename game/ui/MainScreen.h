#pragma once
// The main menu ("FrontUI"): play, the shops, the mission list and the settings over the 3D
// menu stage, with the coin box and the helmet count. Arriving on it shows what the profile has
// waiting (the daily award, the first missions, the character screen once) in a fixed order.
#include <string_view>

#include "game/ui/UIBaseScreen.h"

class MainScreen : public UIBaseScreen {
    ENGINE_COMPONENT(MainScreen, UIBaseScreen)
public:
    // Starts a run from a menu: the run, the in-run display and a fresh revive price; without a run
    // controller the game-over screen instead.
    static void StartGame();

    void Init() override;
    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

private:
    void ArrivalSteps();
    void SetLabel(const char* child, const std::string& text);
};
