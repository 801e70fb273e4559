/*
 * Offers the free gift and shows the time left on its button. Update asks for the remaining
 * seconds each time, but the text is rewritten only when they change.
 */
#include "game/ui/FreeGiftButton.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/rewards/FreeRewardManager.h"

ENGINE_REGISTER_COMPONENT(FreeGiftButton);

void FreeGiftButton::Send() {
    FreeRewardManager& rewards = FreeRewardManager::Instance();
    // A reward still waiting blocks another offer.
    if (!rewards.IsFreeGiftReady() || rewards.waiting() > 0) return;
    rewards.OfferFreeGift();
}

void FreeGiftButton::OnEnable() {
    // No countdown value is -1, so enabling always redraws.
    _shownSeconds = -1;
    Redraw();
}

void FreeGiftButton::Update() { Redraw(); }

void FreeGiftButton::Redraw() {
    const int left = FreeRewardManager::Instance().SecondsUntilFreeGift();
    if (left == _shownSeconds) return;
    _shownSeconds = left;
    auto* button = gameObject().GetComponent<engine::ui::UIButton>();
    if (!button) return;
    if (left == 0) {
        button->text = "Free gift!";
    } else {
        char text[16];
        // Minutes are not split into hours: 3725 seconds reads "62:05".
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        button->text = text;
    }
}
