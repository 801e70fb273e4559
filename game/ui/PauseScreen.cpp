/*
 * Pauses the run while the pause screen is up and ties the banner, the interstitial and the
 * settings popup's pause flag to it. Show and Hide handle the game and the banner, OnEnable and
 * OnDisable the flag. Hide does not unpause the game.
 */
#include "game/ui/PauseScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "game/data/TasksManager.h"
#include "game/platform/OlvarSdk.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/text/Strings.h"
#include "game/ui/ResumeButtonHelper.h"
#include "game/ui/SettingsPopup.h"

ENGINE_REGISTER_COMPONENT(PauseScreen);

void PauseScreen::Init() {
    UIBaseScreen::Init();
    _resumeBtnHelper = gameObject().GetComponentInChildren<ResumeButtonHelper>(true);
    if (auto* resume = Part<engine::ui::UIButton>("Resume"))
        resume->text = Strings::Instance().Get(LanguageKey::PAUSE_UI_RESUME);
}

bool PauseScreen::IsWaiting() const {
    const ResumeButtonHelper* helper = _resumeBtnHelper.get();
    // A template without the helper counts as not waiting, so the way back to the run is not
    // blocked.
    if (!helper) {
        engine::Log::Error("Resume button Helper not set in Pause Screen.");
        return false;
    }
    return !helper->isButtonEnabled();
}

void PauseScreen::Show() {
    UIBaseScreen::Show();
    if (Game* game = Game::Instance()) {
        game->TriggerPause(true);
        if (Character* c = game->character.get()) {
            const float now = engine::Time::time();
            TasksManager::Instance().PlayerDidThis(TaskTarget::StayInOneLane,
                                                   int(now - c->sameLaneTimeStamp));
            // Restarting the stamp keeps the same seconds from counting twice: in the lane since
            // 12.0 and paused at 15.7 books 3, and the next count starts from 15.7.
            c->sameLaneTimeStamp = now;
        }
    }
    // A freshly opened pause screen starts with a pressable button, even if an earlier wait left
    // it disabled.
    if (ResumeButtonHelper* helper = _resumeBtnHelper.get()) helper->EnableButton();
    OlvarSdk::Instance().ShowBanner();
}

void PauseScreen::Hide() {
    UIBaseScreen::Hide();
    OlvarSdk::Instance().CloseBanner();
}

void PauseScreen::OnEnable() {
    SettingsPopup::IsInPause() = true;
    // An interstitial is asked for every time the game is paused.
    OlvarSdk::Instance().ShowAd("");
}

void PauseScreen::OnDisable() { SettingsPopup::IsInPause() = false; }
