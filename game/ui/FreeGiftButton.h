#pragma once
// The gift button of the main menu and the game-over screen: a tap opens the free gift (200 coins or
// a key) when its three-minute cooldown is over; until then the button shows the time left and
// ignores taps. The cooldown is one stored time, so both screens agree.
#include "game/ui/UIBasicButton.h"

class FreeGiftButton : public UIBasicButton {
    ENGINE_COMPONENT(FreeGiftButton, UIBasicButton)
public:
    FreeGiftButton() { _wantsUpdate = true; }

    void Send() override;
    void Update() override;
    void OnEnable() override;

private:
    void Redraw();
    int _shownSeconds = -1;
};
