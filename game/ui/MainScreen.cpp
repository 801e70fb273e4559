#include "game/ui/MainScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(MainScreen);

void MainScreen::StartGame() {
    UIScreenController* screens = UIScreenController::Instance();
    Game* game = Game::Instance();
    if (!game) {
        if (screens) screens->PushScreen("GameoverUI");
        return;
    }
    game->StartNewRun(false);
    if (screens) screens->PushScreen("IngameUI");
    SaveMeManager::Instance().ResetSaveMeForNewRun();
}

void MainScreen::Init() {
    UIBaseScreen::Init();
    InitializeCoinbox(true, true, true, 0, 0, 0, false);
}

void MainScreen::SetLabel(const char* child, const std::string& text) {
    engine::Transform* t = transform().Find(child);
    if (!t) return;
    if (engine::ui::UILabel* label = t->gameObject().GetComponentInChildren<engine::ui::UILabel>(true))
        label->text = text;
}

void MainScreen::Show() {
    UIBaseScreen::Show();
    ArrivalSteps();
}

void MainScreen::ArrivalSteps() {
    UIScreenController* screens = UIScreenController::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    if (screens) screens->RequeueDelayedPopups();
    // Rewards that need no reveal (unlocks, high scores) are booked on arrival; boxes wait to be opened.
    RewardManager::Instance().PayoutNonChestRewards();
    // Shown at once on every visit: a first visit that stops early must not show a stale count.
    SetLabel("HelmetCount", std::to_string(profile.GetUpgradeAmount(PropType::helmet)));
    if (screens && profile.shouldShowDailyLandingPopup && !profile.hasShowDailyLandingPopup) {
        screens->QueuePopup("DailyRewardsPopup");
        profile.shouldShowDailyLandingPopup = false;
        profile.hasShowDailyLandingPopup = true;
    }
    if (screens && profile.shouldShowTask1Popup() && !profile.hasShownTask1Popup()) {
        screens->QueuePopup("Task_Popup");
        profile.SetHasShownTask1Popup(true);
        profile.SetShouldShowTask1Popup(false);
        return;  // the character screen waits for a later visit
    }
    if (screens && profile.shouldShowPlayerMenuPopup() && !profile.hasShownPlayerMenuPopup()) {
        screens->PushScreen("CharacterScreen");
        profile.SetHasShownPlayerMenuPopup(true);
        profile.SetShouldShowPlayerMenuPopup(false);
    }
}

bool MainScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "StartGame") {
        // Only from the menu stage: a second tap while the intro runs starts nothing.
        if (const Game* game = Game::Instance(); game && !game->IsInTopMenu.Value()) return true;
        StartGame();
        return true;
    }
    return false;
}
