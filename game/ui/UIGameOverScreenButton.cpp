/*
 * Starts another run from the button's event, resetting the save-me state first so that the run
 * begins with it cleared.
 */
#include "game/ui/UIGameOverScreenButton.h"

#include "engine/core/ComponentRegistry.h"
#include "game/rewards/SaveMeManager.h"
#include "game/ui/MainScreen.h"

ENGINE_REGISTER_COMPONENT(UIGameOverScreenButton);

void UIGameOverScreenButton::Send() {
    SaveMeManager::Instance().ResetSaveMeForNewRun();
    MainScreen::StartGame();
}
