#pragma once
// The revive offer as it stands for now: it declines itself on the frame after it is shown, so the
// run ends through the skip-revive sequence and the game-over screen follows. The offer itself
// (keys, a video, the clock) replaces this.
#include "game/ui/UIBaseScreen.h"

class SaveMePopup : public UIBaseScreen {
    ENGINE_COMPONENT(SaveMePopup, UIBaseScreen)
public:
    // Declines the revive: closes the offer and lets the run end.
    void CloseSaveMe();

    void Update() override;
};
