#pragma once
// The pause screen as the controller needs it for now: shown, it freezes the run (time scale 0);
// "Resume" goes back to the run and "Menu" leaves it. `IsWaiting` is true while the resume button
// still waits after a return to the application (never, for now).
#include "game/ui/UIBaseScreen.h"

class PauseScreen : public UIBaseScreen {
    ENGINE_COMPONENT(PauseScreen, UIBaseScreen)
public:
    bool IsWaiting() const { return false; }

    void Show() override;
    void Hide() override;
};
