/*
 * Turns one press of the back key into the action picked by screenChangeType, which Load takes
 * from the data. The save-me, currency and exit cases call their receivers directly; the other
 * cases go out by name through MessageCenter, with this object as the sender.
 */
#include "game/ui/BackBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/OlvarSdk.h"
#include "game/rewards/Revive.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/ui/MessageCenter.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(BackBtn);

const char* BackBtn::OperationName(ScreenChangeType type) {
    switch (type) {
        case ScreenChangeType::PushScreen: return "PushScreen";
        case ScreenChangeType::SwitchScreen: return "SwitchScreen";
        case ScreenChangeType::BackToPrevious: return "BackToPrevious";
        case ScreenChangeType::QueuePopup: return "QueuePopup";
        case ScreenChangeType::ClosePopup: return "ClosePopup";
        case ScreenChangeType::ExitGame: return "ExitGame";
        case ScreenChangeType::SaveMePopup: return "CloseSaveMe";
        case ScreenChangeType::NotEnoughCurrency: return "CloseNotEnoughCurrency";
    }
    return "";
}

void BackBtn::Load(const nlohmann::json& data) {
    int type = int(screenChangeType);
    if (engine::JsonRead(data, "screenChangeType", type)) {
        // The range check comes before the cast, so 4 becomes ClosePopup while -1 or 8 leaves the
        // earlier value in place.
        if (type >= 0 && type <= 7)
            screenChangeType = ScreenChangeType(type);
        else
            engine::Log::Warning("BackBtn: screenChangeType " + std::to_string(type) +
                                 " is not one of 0..7; kept BackToPrevious");
    }
    engine::JsonRead(data, "ScreenNameToOpen", ScreenNameToOpen);
}

void BackBtn::Act() {
    UIScreenController* screens = UIScreenController::Instance();
    // CelebrationPopup reads Escape itself in its Update, so acting here too would answer one
    // press twice.
    if (screens && screens->GetCurrentPopupName() == "CelebrationPopup") return;
    // Stored before the Listens check, so functionName changes even when the press is then
    // ignored.
    functionName = OperationName(screenChangeType);
    if (!Listens()) return;
    switch (screenChangeType) {
        case ScreenChangeType::SaveMePopup:
            if (SaveMePopup* offer = world().FindObjectOfType<SaveMePopup>()) offer->CloseSaveMe();
            return;
        case ScreenChangeType::NotEnoughCurrency:
            if (SaveMeManager::Instance().IS_PURCHASE_MADE_FROM_INGAME) {
                // The key store opened by the revive offer: closing it settles the offer.
                if (screens) screens->ClosePopup();
                return;
            }
            if (screens) screens->ClosePopup();
            // During a run the revive offer behind the closed popup must end as well: it is
            // skipped first, then the save-me state is reset.
            if (Game* game = Game::Instance(); game && game->IsInGame.Value()) {
                if (Revive* revive = Revive::Instance()) revive->SendSkipRevive();
                SaveMeManager::Instance().ResetSaveMeForNewRun();
            }
            return;
        case ScreenChangeType::ExitGame:
            // Nothing receives "ExitGame": the key on such a screen asks whether to leave.
            OlvarSdk::Instance().OnExit();
            return;
        default: break;
    }
    // An empty target is filled with the message centre's object once and kept for later presses;
    // a target set beforehand is used as it is.
    if (!target) {
        if (MessageCenter* hub = MessageCenter::Instance()) target = &hub->gameObject();
    }
    if (engine::GameObject* hub = target.get()) MessageCenter::Broadcast(*hub, functionName, &gameObject());
}
