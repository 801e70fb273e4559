#include "game/rewards/SaveMeManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Revive.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIScreenController.h"

SaveMeManager& SaveMeManager::Instance() { return engine::World::Current().Service<SaveMeManager>(); }

namespace {
bool FromTheRun() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) {
        engine::Log::Warning("SaveMeManager: UIScreenController instance null");
        return false;
    }
    return screens->TopScreen() == "IngameUI" && SaveMeManager::Instance().IS_PURCHASE_MADE_FROM_INGAME;
}
}  // namespace

bool SaveMeManager::SendReviveIfPurchaseSucceeded() {
    if (!FromTheRun()) return false;
    const int price = GetNumberOfKeysToSaveMe();
    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.amountOfKeys() < price) return false;
    profile.SetAmountOfKeys(std::max(0, profile.amountOfKeys() - price));
    TasksManager::Instance().PlayerDidThis(TaskTarget::SpendKeys, price);
    IS_PURCHASE_MADE_FROM_INGAME = IS_PURCHASE_RUNNING_INGAME = false;
    Revive* revive = Revive::Instance();
    if (!revive) {
        engine::Log::Warning("SaveMeManager: reviveInstance is null");
        return false;
    }
    revive->SendRevive();
    IncrementNumberOfUsedKeys();
    SaveMePopup::SetPauseButtonVisible(true);
    return true;
}

bool SaveMeManager::SkipReviveIfPurchaseFailed() {
    if (!FromTheRun()) return false;
    IS_PURCHASE_MADE_FROM_INGAME = IS_PURCHASE_RUNNING_INGAME = false;
    Revive* revive = Revive::Instance();
    if (!revive) {
        engine::Log::Warning("SaveMeManager: reviveInstance is null");
        return false;
    }
    revive->SendSkipRevive();
    ResetSaveMeForNewRun();
    return true;
}
