#pragma once
// The game-over screen's play-again button: a fresh revive offer, then the next run.
#include "game/ui/UIBasicButton.h"

class UIGameOverScreenButton : public UIBasicButton {
    ENGINE_COMPONENT(UIGameOverScreenButton, UIBasicButton)
public:
    void Send() override;
};
