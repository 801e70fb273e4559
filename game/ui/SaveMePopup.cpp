/*
 * Runs the revive offer: a clock drains while the player may pay keys, watch a video, visit the
 * coin shop or cancel. Show restarts the clock and Layout picks the buttons; Update drains it and
 * declines the offer on expiry. The player's actions check IsOffering first, so late taps do
 * nothing. Paying with keys ends in ReviveGameSuc, declining in CloseSaveMe, and a detour through
 * the key store is settled in OnPopupClosed.
 */
#include "game/ui/SaveMePopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/audio/SoundManager.h"
#include "game/data/TasksManager.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Revive.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/Game.h"
#include "game/text/Strings.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(SaveMeAnimateClock);
ENGINE_REGISTER_COMPONENT(SaveMePopup);

namespace {
constexpr const char* kName = "SaveMePopup";
constexpr const char* kKeyStore = "NotEnoughCurencyPopup";
constexpr float kCancelGuard = 9.f;       // the cancel button waits out the offer's first second
constexpr float kExpiryOvershoot = 0.2f;  // "0" stays up this long before the offer closes
}  // namespace

// ---- the clock

void SaveMeAnimateClock::Awake() {
    if (engine::GameObject* fill = gameObject().FindChild("ClockFill")) {
        clockSprite = fill->GetComponent<engine::ui::UISprite>();
        if (engine::ui::UISprite* s = clockSprite.get()) {
            // The sprite is switched to a radial fill here, so the amounts given to Set sweep it
            // like a clock face whatever type the template gave it.
            s->type = engine::ui::UISprite::Type::Filled;
            s->fillMethod = engine::ui::UISprite::FillMethod::Radial360;
        }
    }
    if (engine::GameObject* time = gameObject().FindChild("ClockTime"))
        timeLabel = time->GetComponent<engine::ui::UILabel>();
}

void SaveMeAnimateClock::Set(float fill) {
    // The clamp lets Update pass a slightly negative value during the overshoot and still show an
    // empty clock reading "0".
    fill = std::clamp(fill, 0.f, 1.f);
    if (engine::ui::UISprite* s = clockSprite.get()) s->SetFillAmount(fill);
    // The number is tenths of the fill rounded down: 1 shows 10, 0.55 shows 5, and anything below
    // 0.1 shows 0.
    if (engine::ui::UILabel* l = timeLabel.get()) l->text = std::to_string(int(std::floor(fill * 10.f)));
}

// ---- the offer

void SaveMePopup::ButtonWidgets::Remember(engine::GameObject& button) {
    // Records each widget's template position in the button's whole subtree, inactive objects
    // included, since either button may be hidden at the time.
    widgets.clear();
    button.VisitSubtree(true, [&](engine::GameObject& g) {
        for (engine::ui::UIWidget* w : g.GetComponents<engine::ui::UIWidget>())
            widgets.emplace_back(w, w->position);
        return true;
    });
}

void SaveMePopup::ButtonWidgets::PlaceAt(float dx) {
    // Offsets are applied to the remembered positions, not the current ones, so repeated calls do
    // not add up and PlaceAt(0) restores the template.
    for (auto& [widget, authored] : widgets)
        if (engine::ui::UIWidget* w = widget.get()) w->position = {authored.x + dx, authored.y};
}

SaveMePopup* SaveMePopup::Instance() { return engine::SceneInstance<SaveMePopup>(); }

void SaveMePopup::SetPauseButtonVisible(bool visible) {
    UIScreenController* screens = UIScreenController::Instance();
    // The pause button is only touched while the in-run display is the top screen; otherwise the
    // call logs a warning and changes nothing.
    UIBaseScreen* hud =
        screens && screens->TopScreen() == "IngameUI" ? screens->GetScreenFromCache("IngameUI") : nullptr;
    if (!hud) {
        engine::Log::Warning("IngameScreen == NULL");
        return;
    }
    if (engine::GameObject* pause = hud->gameObject().FindChild("PauseButton")) pause->SetActive(visible);
}

bool SaveMePopup::IsOffering() const {
    UIScreenController* screens = UIScreenController::Instance();
    // The popup must also be the current one: with another popup on top, the offer takes no
    // answer.
    return isActive() && _clockRunning && screens && screens->GetCurrentPopupName() == kName;
}

bool SaveMePopup::videoButtonShown() const { return WatchVideoBtn && WatchVideoBtn->activeSelf(); }
bool SaveMePopup::keysButtonShown() const { return UseKeysBtn && UseKeysBtn->activeSelf(); }

void SaveMePopup::Init() {
    UIBaseScreen::Init();
    WatchVideoBtn = gameObject().FindChild("WatchVideo");
    UseKeysBtn = gameObject().FindChild("UseKeys");
    if (engine::GameObject* video = WatchVideoBtn.get()) {
        if (auto* face = video->GetComponent<engine::ui::UIWidget>()) oldwatch = face->position;
        _watchWidgets.Remember(*video);
    }
    if (UseKeysBtn) {
        if (auto* face = UseKeysBtn->GetComponent<engine::ui::UIWidget>()) oldusekey = face->position;
        _keysWidgets.Remember(*UseKeysBtn);
        if (engine::GameObject* price = UseKeysBtn->FindChild("Price"))
            saveMePrice = price->GetComponent<engine::ui::UILabel>();
        if (engine::GameObject* caption = UseKeysBtn->FindChild("KeysCaption"))
            if (auto* label = caption->GetComponent<engine::ui::UILabel>())
                label->text = Strings::Instance().Get("SAVE_ME_POPUP_BUTTON_LABEL");
    }
    if (engine::GameObject* clock = gameObject().FindChild("Clock"))
        saveMeAnimateClock = clock->GetComponent<SaveMeAnimateClock>();
    if (UIScreenController* screens = UIScreenController::Instance())
        _popupClosed = screens->OnPopupClosed.Add([this](const std::string& name) { OnPopupClosed(name); });
}

void SaveMePopup::Show() {
    UIBaseScreen::Show();
    // A full reset, so an offer that returns from the coin shop gets a whole new clock and may ask
    // for a video again.
    timeLeft = ANIMATION_DURATION;
    _clockRunning = true;
    _videoRequested = _videoGranted = false;
    if (SaveMeAnimateClock* clock = saveMeAnimateClock.get()) clock->Set(1.f);
    SetPauseButtonVisible(false);
    Layout();
}

void SaveMePopup::Hide() {
    UIBaseScreen::Hide();
    _clockRunning = false;  // a hidden offer is not counting down
}

void SaveMePopup::Layout() {
    const int price = SaveMeManager::Instance().GetNumberOfKeysToSaveMe();
    engine::GameObject* video = WatchVideoBtn.get();
    engine::GameObject* keys = UseKeysBtn.get();
    if (saveMePrice) saveMePrice->text = std::to_string(price);
    if (price != 2) {
        // A revive was taken already this run: both ways, where the template puts them.
        if (video) video->SetActive(true);
        if (keys) keys->SetActive(true);
        _watchWidgets.PlaceAt(0);
        _keysWidgets.PlaceAt(0);
        return;
    }
    // At a price of 2 just one way is offered: the video if one is ready, otherwise the keys.
    const bool videoReady = OlvarSdk::Instance().HasRewardAd();
    if (video) video->SetActive(videoReady);
    if (keys) keys->SetActive(!videoReady);
    // The one button shown moves to the middle, keeping its height.
    if (videoReady) _watchWidgets.PlaceAt(-oldwatch.x);
    // Shifting by minus the face's own x brings the face to 0 and keeps the parts around it: with
    // the face at 120 and a label at 140, they land at 0 and 20.
    if (!videoReady) _keysWidgets.PlaceAt(-oldusekey.x);
}

void SaveMePopup::Update() {
    if (!isActive() || !_clockRunning) return;
    // The clock is drawn before the frame's time is taken off, so the first frame shows it full.
    // Running on below zero keeps the "0" visible for a moment.
    if (timeLeft > -kExpiryOvershoot) {
        if (SaveMeAnimateClock* clock = saveMeAnimateClock.get()) clock->Set(timeLeft / ANIMATION_DURATION);
        timeLeft -= world().clock.deltaTime;
        return;
    }
    // If another popup is on top, CloseSaveMe returns without stopping the clock, so this is tried
    // again each frame until the offer is current.
    CloseSaveMe();
}

void SaveMePopup::CloseSaveMe() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!isActive() || !screens || screens->GetCurrentPopupName() != kName) return;
    _clockRunning = false;
    screens->ClosePopup();
    // Without a Revive object the skip sequence is started on the game directly, so the run still
    // ends.
    if (Revive* revive = Revive::Instance())
        revive->SendSkipRevive();
    else if (Game* game = Game::Instance())
        game->StartSequence(game->SkipRevive());
    // Declining ends the run, so the revive price starts afresh for the next one.
    SaveMeManager::Instance().ResetSaveMeForNewRun();
}

void SaveMePopup::Cancel() {
    // timeLeft counts down, so being under the guard means enough of the offer has passed; an
    // earlier tap is ignored.
    if (IsOffering() && timeLeft < kCancelGuard) CloseSaveMe();
}

void SaveMePopup::UseKeys() {
    if (!IsOffering()) return;
    if (Game* game = Game::Instance()) game->wasButtonClicked = true;
    SaveMeManager& saveMe = SaveMeManager::Instance();
    PlayerInfo& profile = PlayerInfo::Instance();
    const int price = saveMe.GetNumberOfKeysToSaveMe();
    // With a price of 2, holding 1 key leads to the store, while holding 5 pays and leaves 3.
    if (profile.amountOfKeys() < price) {
        // Short of keys: the key store, which ends in a revive (keys bought) or the game over.
        saveMe.IS_PURCHASE_MADE_FROM_INGAME = saveMe.IS_PURCHASE_RUNNING_INGAME = true;
        _clockRunning = false;
        UIScreenController::Instance()->ClosePopup();
        UIScreenController::Instance()->QueuePopup(kKeyStore);
        return;
    }
    // The keys are taken at the price read above, before ReviveGameSuc books this revive.
    profile.SetAmountOfKeys(std::max(0, profile.amountOfKeys() - price));
    ReviveGameSuc();
}

void SaveMePopup::WatchVideo() {
    if (!IsOffering() || _videoRequested) return;
    OlvarSdk& sdk = OlvarSdk::Instance();
    if (!sdk.HasRewardAd()) return;  // nothing to play: the clock runs on
    // Marked before the video is asked for, because AcceptVideoReward refuses a reward without a
    // request. The mark stays until the next Show, so a second tap asks for nothing.
    _videoRequested = true;
    sdk.ShowRewardAd("default", OlvarSdk::kRewardRevive);
}

bool SaveMePopup::AcceptVideoReward() {
    // Answers true at most once per showing, so a reward reported twice cannot give two revives.
    if (!IsOffering() || !_videoRequested || _videoGranted) return false;
    _videoGranted = true;
    _clockRunning = false;  // the revive follows; the offer must not expire meanwhile
    return true;
}

void SaveMePopup::OpenCoinScreen() {
    if (!IsOffering()) return;
    // IsOffering has already checked that the controller exists, so it is used without a test.
    UIScreenController* screens = UIScreenController::Instance();
    _clockRunning = false;
    screens->ClosePopup();
    screens->QueuePopup("CoinsUI_quick");
    // The offer queues itself again behind the coin shop, so the player comes back to it.
    screens->QueuePopup(kName);
}

void SaveMePopup::OnPopupClosed(const std::string& name) {
    SaveMeManager& saveMe = SaveMeManager::Instance();
    // Other popups, and a key store opened outside the revive offer, are not this handler's
    // concern.
    if (name != kKeyStore || !saveMe.IS_PURCHASE_MADE_FROM_INGAME) return;
    // Every way out of the key store ends the offer: a revive when the keys are there now, else the
    // game over (also when the run is no longer waiting for the answer).
    if (PlayerInfo::Instance().amountOfKeys() >= saveMe.GetNumberOfKeysToSaveMe() &&
        saveMe.SendReviveIfPurchaseSucceeded())
        return;
    if (saveMe.SkipReviveIfPurchaseFailed()) return;
    // Neither call above settled the matter, so the flags are cleared by hand and the revive is
    // declined directly.
    saveMe.IS_PURCHASE_MADE_FROM_INGAME = saveMe.IS_PURCHASE_RUNNING_INGAME = false;
    if (Revive* revive = Revive::Instance()) revive->SendSkipRevive();
    saveMe.ResetSaveMeForNewRun();
}

void SaveMePopup::ReviveGameSuc() {
    SetPauseButtonVisible(true);
    if (Revive* revive = Revive::Instance()) revive->SendRevive();
    SaveMeManager& saveMe = SaveMeManager::Instance();
    saveMe.IncrementNumberOfUsedKeys();
    // The offer may no longer be on top by now, and closing blindly would take down another popup.
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && screens->GetCurrentPopupName() == kName)
        screens->ClosePopup();
    saveMe.IS_PURCHASE_MADE_FROM_INGAME = saveMe.IS_PURCHASE_RUNNING_INGAME = false;
    TasksManager::Instance().PlayerDidThis(TaskTarget::SpendKeys, saveMe.GetNumberOfKeysToSaveMe());
}

bool SaveMePopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "UseKeys")
        UseKeys();
    else if (operation == "WatchVideo")
        WatchVideo();
    else if (operation == "Cancel")
        Cancel();
    else if (operation == "CoinScreen")
        OpenCoinScreen();
    else
        return UIBaseScreen::ReceiveMessage(operation, sender);
    // A known operation counts as handled even if its method declined to act; only unknown names
    // go to the base class.
    return true;
}
