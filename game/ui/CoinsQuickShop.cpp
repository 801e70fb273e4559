/*
 * Compares the balance and video availability with the last drawn values on each active update,
 * and writes to the widgets only on a difference. Button messages start a rewarded video and do
 * nothing to the balance themselves; a changed balance is picked up by a later Refresh.
 */
#include "game/ui/CoinsQuickShop.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/ui/ScreenParts.h"

ENGINE_REGISTER_COMPONENT(CoinsQuickShop);

void CoinsQuickShop::Show() {
    UIBaseScreen::Show();
    // Availability is drawn as 0 or 1, so -1 forces the video texts and buttons to be set again on
    // every opening.
    _coins = _keys = _videoReady = -1;
    Refresh();
}

void CoinsQuickShop::Update() {
    if (isActive()) Refresh();
}

void CoinsQuickShop::Refresh() {
    engine::GameObject& g = gameObject();
    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.amountOfCoins() != _coins) {
        _coins = profile.amountOfCoins();
        screen_parts::SetText(g, "Coins", screen_parts::Thousands(_coins));
    }
    if (profile.amountOfKeys() != _keys) {
        _keys = profile.amountOfKeys();
        screen_parts::SetText(g, "Keys", screen_parts::Thousands(_keys));
    }
    const int ready = OlvarSdk::Instance().HasRewardAd() ? 1 : 0;
    // Everything below is redrawn only when availability changes; a value that must follow the
    // profile belongs above this line.
    if (ready == _videoReady) return;
    _videoReady = ready;
    const int coins = FreeRewardManager::Describe(FreeRewardType::viewcoins).num;
    const int keys = FreeRewardManager::Describe(FreeRewardType::viewkeys).num;
    screen_parts::SetText(g, "CoinsVideoTitle", screen_parts::Thousands(coins) + " coins");
    screen_parts::SetText(g, "KeysVideoTitle", std::to_string(keys) + (keys == 1 ? " key" : " keys"));
    for (const char* name : {"VideoCoins", "VideoKeys"}) {
        screen_parts::SetText(g, name, ready ? "Watch a video" : "No video now");
        if (auto* b = screen_parts::Find<engine::ui::UIButton>(g, name)) b->interactable = ready != 0;
    }
}

bool CoinsQuickShop::ReceiveMessage(std::string_view operation, engine::GameObject*) {
    if (operation == "CoinsVideo" || operation == "KeysVideo") {
        OlvarSdk& sdk = OlvarSdk::Instance();
        // Asked again at the click, since the video may have gone since the last redraw. The
        // message still counts as handled.
        if (!sdk.HasRewardAd()) return true;
        sdk.ShowRewardAd("default",
                         operation == "CoinsVideo" ? OlvarSdk::kRewardFreeCoins : OlvarSdk::kRewardFreeKeys);
        return true;
    }
    return false;
}
