#include "game/ui/PauseScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "game/run/Game.h"

ENGINE_REGISTER_COMPONENT(PauseScreen);

void PauseScreen::Show() {
    UIBaseScreen::Show();
    if (Game* game = Game::Instance()) game->TriggerPause(true);
}

void PauseScreen::Hide() {
    UIBaseScreen::Hide();
    if (Game* game = Game::Instance(); game && game->isPaused()) game->TriggerPause(false);
}
