#include "game/ui/MainScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/app/Settings.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/text/Strings.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(MainScreen);

namespace {
struct GiftCooldown {
    bool read = false;
    engine::WallTime next{};
};

GiftCooldown& Cooldown() {
    engine::World& w = engine::World::Current();
    GiftCooldown& c = w.Service<GiftCooldown>();
    if (c.read) return c;
    c.read = true;
    c.next = MainScreen::ReadNextFreeDTime(w.prefs.GetString(MainScreen::kNextFreeKey), w.clock.UtcNow());
    return c;
}
}  // namespace

engine::WallTime MainScreen::ReadNextFreeDTime(const std::string& stored, engine::WallTime now) {
    if (stored.empty()) return now;  // never taken: the gift is there at once
    engine::WallTime parsed;
    if (!engine::Clock::ParseIso8601(stored, parsed)) {
        engine::Log::Warning("\"" + stored + "\" under " + kNextFreeKey +
                             " is no time; the gift is free now");
        return now;
    }
    return std::min(parsed, now + std::chrono::seconds(kGiftCooldownSeconds));
}

engine::WallTime MainScreen::NextFreeDTime() { return Cooldown().next; }

bool MainScreen::GiftAvailable() { return engine::World::Current().clock.UtcNow() > Cooldown().next; }

void MainScreen::GiftTaken() {
    engine::World& w = engine::World::Current();
    GiftCooldown& c = Cooldown();
    c.next = w.clock.UtcNow() + std::chrono::seconds(kGiftCooldownSeconds);
    w.prefs.SetString(kNextFreeKey, engine::Clock::FormatIso8601(c.next));
    if (!w.prefs.Save()) engine::Log::Error("Could not store preference value");
}

void MainScreen::RemainingText(std::string& out) {
    const auto left = Cooldown().next - engine::World::Current().clock.UtcNow();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    if (seconds < 0) seconds = 0;
    const long long minutes = seconds / 60;
    seconds %= 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    out.assign(text);
}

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
    RefreshSoundButton();
    ArrivalSteps();
}

void MainScreen::ArrivalSteps() {
    UIScreenController* screens = UIScreenController::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    if (screens) screens->RequeueDelayedPopups();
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

void MainScreen::RefreshSoundButton() {
    engine::Transform* t = transform().Find("SoundButton");
    if (!t) return;
    if (engine::Transform* i = t->Find("SoundIcon"))
        if (auto* icon = i->gameObject().GetComponent<engine::ui::UISprite>())
            icon->spriteName = Settings::optionSound() ? "sound_on" : "sound_off";
    if (engine::ui::UIButton* b = t->gameObject().GetComponent<engine::ui::UIButton>())
        b->text = Strings::Instance().Get(Settings::optionSound() ? LanguageKey::FRONT_UI_SOUND_ON
                                                                  : LanguageKey::FRONT_UI_SOUND_OFF);
}

bool MainScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "StartGame") {
        // Only from the menu stage: a second tap while the intro runs starts nothing.
        if (const Game* game = Game::Instance(); game && !game->IsInTopMenu.Value()) return true;
        StartGame();
        return true;
    }
    if (operation == "ToggleSound") {
        Settings::SetOptionSound(!Settings::optionSound());
        RefreshSoundButton();
        return true;
    }
    return false;
}
