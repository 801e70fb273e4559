#pragma once
// The game-over screen as the controller needs it for now: the run's score, coins and distance,
// then "Play" and "Menu". Its fuller form (the run's rewards, the doubled coins, the ranking) grows
// from the same two steps around the celebration of the rewards found in the run.
#include <string_view>

#include "game/ui/UIBaseScreen.h"

class GameOverScreen : public UIBaseScreen {
    ENGINE_COMPONENT(GameOverScreen, UIBaseScreen)
public:
    // Before rewards are shown: the run's figures.
    virtual void SetupBeforeChest();
    // After the rewards (or at once without any): the buttons.
    virtual void SetupAfterChest();
    bool afterChest() const { return _afterChest; }

    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;

private:
    void SetText(const char* child, const std::string& text);
    bool _afterChest = false;
};
