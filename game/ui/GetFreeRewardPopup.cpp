/*
 * Presents the reward that FreeRewardManager holds ready and lets the player take or leave it.
 * Show starts Opening, which copies the reward, sets up the panel and enables the buttons after
 * the fade. OnGet and OnClose then ask the UIScreenController to close the popup, and Hide starts
 * Closing, whose last steps call the base Hide and tell the manager. The two fades share the mask
 * and the state flags, so each is started only after all running sequences have been stopped.
 */
#include "game/ui/GetFreeRewardPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "game/platform/OlvarSdk.h"
#include "game/ui/MainScreen.h"
#include "game/ui/ScreenParts.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(GetFreeRewardPopup);

namespace {
constexpr float kMaskLow = 0.1f, kMaskHigh = 0.5f;
}

void GetFreeRewardPopup::Load(const nlohmann::json& data) {
    UIBaseScreen::Load(data);
    engine::JsonRead(data, "delayGiftClick", delayGiftClick);
}

void GetFreeRewardPopup::Init() {
    UIBaseScreen::Init();
    screen_parts::Show(gameObject(), "RewardBG", false);
    EnableTouches(false);
}

void GetFreeRewardPopup::SetMaskAlpha(float alpha) {
    if (auto* mask = screen_parts::Find<engine::ui::UISprite>(gameObject(), "RewardMask"))
        mask->color.a = alpha;
}

// OnGet and OnClose test the flag itself, so an operation that arrives while the buttons are off
// has no effect.
void GetFreeRewardPopup::EnableTouches(bool on) {
    _touchEnabled = on;
    for (const char* name : {"getBtn", "closeBtn"})
        if (auto* b = screen_parts::Find<engine::ui::UIButton>(gameObject(), name)) b->interactable = on;
    screen_parts::Show(gameObject(), "finger", on);
}

void GetFreeRewardPopup::Show() {
    UIBaseScreen::Show();
    // If the popup is shown again while it is closing, the old fade must stop, or its end would
    // drop the new reward and hide the popup. The stopped sequence can no longer clear _closing,
    // so that is done here.
    StopAllSequences();
    _closing = false;
    StartSequence(Opening());
}

engine::Sequence GetFreeRewardPopup::Opening() {
    _isRewardShowing = true;
    SetMaskAlpha(kMaskLow);
    const FreeRewardPopupData* data = FreeRewardManager::Instance().GetRewardPopupData();
    popupData_.reset();
    // A copy, so the popup shows and judges the same reward until Closing clears it, whatever the
    // manager's pointer leads to later.
    if (data) popupData_ = *data;
    // Without a reward the panel is still filled, from default values. popupData_ itself stays
    // empty, which makes OnGet refuse.
    const FreeRewardPopupData shown = popupData_.value_or(FreeRewardPopupData{});
    engine::GameObject& root = gameObject();
    screen_parts::SetText(root, "FreeMessageLabel", shown.popupDescription);
    screen_parts::Show(root, "closeBtn", shown.useCloseBtn);
    const bool booster = shown.rewardType == FreeRewardType::scorebooster;
    const bool headstart = shown.rewardType == FreeRewardType::headstart2000;
    const bool keys =
        shown.rewardType == FreeRewardType::keys || shown.rewardType == FreeRewardType::viewkeys;
    screen_parts::Show(root, "FreeMessageLabel", !booster);
    screen_parts::Show(root, "ShowRewardIcon", booster || headstart);
    screen_parts::Show(root, "RewardScoreboosterIcons", booster);
    screen_parts::Show(root, "RewardHeadstartIcons", headstart);
    // Coins are the fallback: any type that is not a key, booster or headstart shows this icon.
    screen_parts::Show(root, "CoinIcon", !keys && !booster && !headstart);
    screen_parts::Show(root, "KeyIcon", keys);
    screen_parts::Show(root, "RewardBG", true);

    const float start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() < start + kFade) {
        // Moves the mask in a straight line from 0.1 to 0.5: halfway through the 0.3 seconds it
        // stands at 0.3.
        SetMaskAlpha(kMaskLow + (kMaskHigh - kMaskLow) * (engine::Time::unscaledTime() - start) / kFade);
        co_await engine::NextFrame();
    }
    // The last frame of the loop falls short of the end value, so it is set exactly here.
    SetMaskAlpha(kMaskHigh);
    EnableTouches(true);
    // The buttons already work during this wait. A Hide that comes first stops the sequence, and
    // then this ad is not shown.
    if (shown.showAdDelay) {
        co_await engine::WaitRealSeconds(delayGiftClick);
        OlvarSdk::Instance().ShowAd("");
    }
}

bool GetFreeRewardPopup::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    if (operation == "Get") {
        OnGet();
        return true;
    }
    if (operation == "Close") {
        OnClose();
        return true;
    }
    return false;
}

void GetFreeRewardPopup::OnGet() {
    if (!_isRewardShowing || !_touchEnabled || !popupData_) return;
    // Switched off before anything is granted, so a second tap on the button cannot take the
    // reward twice.
    EnableTouches(false);
    if (popupData_->startGame) {
        UIScreenController::isGetBtnPressed() = true;
        OlvarSdk::Instance().ShowAd("");
    }
    FreeRewardManager::Instance().Grant();
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
}

void GetFreeRewardPopup::OnClose() {
    if (!_isRewardShowing || !_touchEnabled) return;
    EnableTouches(false);
    // Read before ClosePopup, because closing ends by clearing popupData_.
    const bool startGame = popupData_ && popupData_->startGame;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup();
    if (startGame) MainScreen::StartGame();
}

void GetFreeRewardPopup::Hide() {
    // A second call during the fade would start it over from the dark end, so it is ignored until
    // Closing has finished.
    if (_closing) return;
    _closing = true;
    StopAllSequences();
    EnableTouches(false);
    StartSequence(Closing());
}

engine::Sequence GetFreeRewardPopup::Closing() {
    screen_parts::Show(gameObject(), "RewardBG", false);
    const float start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() < start + kFade) {
        SetMaskAlpha(kMaskHigh - (kMaskHigh - kMaskLow) * (engine::Time::unscaledTime() - start) / kFade);
        co_await engine::NextFrame();
    }
    _isRewardShowing = false;
    popupData_.reset();
    UIScreenController::isGetBtnPressed() = false;
    _closing = false;
    UIBaseScreen::Hide();
    // Comes last, when the flags and the reward are already cleared, so a popup opened in answer
    // to this call starts from a clean state.
    FreeRewardManager::Instance().PopupClosed();
}
