#pragma once
// The quick coin shop ("CoinsUI_quick"), opened over a screen or from the revive offer when keys run
// short: the balance, and the ways to top it up on the spot that this game has: the free gift (its
// cooldown on the button) and a rewarded video for coins or for keys. A video's reward comes back
// through the free-reward popup, which opens over this one, so the balance is seen to grow. A video
// button says so and rests when no video can be played.
#include <string_view>

#include "game/ui/UIBaseScreen.h"

class CoinsQuickShop : public UIBaseScreen {
    ENGINE_COMPONENT(CoinsQuickShop, UIBaseScreen)
public:
    CoinsQuickShop() { _wantsUpdate = true; }

    void Show() override;
    bool ReceiveMessage(std::string_view operation, engine::GameObject* sender) override;
    void Update() override;

    // Redraws the balance, the video amounts and whether a video can be played.
    void Refresh();

private:
    int _coins = -1, _keys = -1;
    int _videoReady = -1;
};
