#include "game/ui/CelebrationPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/data/RewardManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/CelebrationReward.h"
#include "game/text/Strings.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CelebrationPopup);

namespace {

std::string Describe(const CelebrationReward& r) {
    using K = LanguageKey;
    const std::string amount = std::to_string(r.amount);
    switch (r.rewardType) {
        case CelebrationRewardType::coins:
            return UILocalizedText::Format(K::CELEBRATION_POPUP_COINS_AMOUNT, {amount});
        case CelebrationRewardType::keys:
            return UILocalizedText::Format(
                r.amount == 1 ? K::CELEBRATION_POPUP_KEY_AMOUNT : K::CELEBRATION_POPUP_KEYS_AMOUNT, {amount});
        case CelebrationRewardType::powerup:
            return UILocalizedText::Format(K::CELEBRATION_POPUP_POWERUP_AMOUNT,
                                           {amount, std::string(ToString(r.powerupType))});
        case CelebrationRewardType::character:
            return Strings::Instance().Get(K::CELEBRATION_POPUP_NEW_CHARACTER);
        case CelebrationRewardType::specialHelm:
            return Strings::Instance().Get(K::CELEBRATION_POPUP_NEW_HELMET);
        case CelebrationRewardType::highscore:
            return UILocalizedText::Format(K::CELEBRATION_POPUP_NEW_HIGHSCORE, {std::to_string(r.score)});
        case CelebrationRewardType::topRun:
            return Strings::Instance().Get(K::CELEBRATION_POPUP_TOP_RUN);
        default:
            return Strings::Instance().Get(K::CELEBRATION_POPUP_A_REWARD);
    }
}

}  // namespace

int CelebrationPopup::RewardsWaiting() {
    return int(RewardManager::Instance().queue.size() + PlayerInfo::Instance().pendingRewards().size());
}

void CelebrationPopup::Show() {
    UIBaseScreen::Show();
    std::string text;
    const std::size_t boxes = RewardManager::Instance().queue.size();
    if (boxes == 1) text = Strings::Instance().Get(LanguageKey::CELEBRATION_POPUP_MYSTERY_BOX);
    if (boxes > 1)
        text = UILocalizedText::Format(LanguageKey::CELEBRATION_POPUP_MYSTERY_BOXES, {std::to_string(boxes)});
    for (const CelebrationReward& r : PlayerInfo::Instance().pendingRewards()) {
        if (!text.empty()) text += "\n";
        text += Describe(r);
    }
    text = text.empty() ? Strings::Instance().Get(LanguageKey::CELEBRATION_POPUP_NOTHING_NEW)
                        : UILocalizedText::Format(LanguageKey::CELEBRATION_POPUP_YOU_GOT, {text});
    if (engine::Transform* t = transform().Find("Text")) {
        if (engine::ui::UILabel* label = t->gameObject().GetComponentInChildren<engine::ui::UILabel>(true))
            label->text = text;
    }
}

void CelebrationPopup::Collect() {
    UIScreenController* screens = UIScreenController::Instance();
    // Copied: each payout takes its reward off the profile's list.
    const std::vector<CelebrationReward> rewards = PlayerInfo::Instance().pendingRewards();
    for (const CelebrationReward& r : rewards) {
        if (screens)
            screens->PayoutCelebrationReward(r);
        else
            PlayerInfo::Instance().RemovePendingReward(r);
    }
    // The boxes found in the run open with the mystery-box contents; until then they are only shown.
    RewardManager::Instance().queue.clear();
    if (screens && screens->GetCurrentPopupName() == "CelebrationPopup") screens->ClosePopup();
}

bool CelebrationPopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation != "Collect") return false;
    Collect();
    return true;
}
