#include "game/ui/SaveMePopup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/rewards/Revive.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(SaveMePopup);

void SaveMePopup::CloseSaveMe() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!isActive() || !screens || screens->GetCurrentPopupName() != "SaveMePopup") return;
    screens->ClosePopup();
    SaveMeManager::Instance().ResetSaveMeForNewRun();
    if (Revive* revive = Revive::Instance())
        revive->SendSkipRevive();
    else if (Game* game = Game::Instance())
        game->StartSequence(game->SkipRevive());
}

void SaveMePopup::Update() {
    if (isActive()) CloseSaveMe();
}
