#include "game/ui/CelebrationPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/data/RewardManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/CelebrationReward.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CelebrationPopup);

namespace {

std::string Describe(const CelebrationReward& r) {
    switch (r.rewardType) {
        case CelebrationRewardType::coins:
            return std::to_string(r.amount) + " coins";
        case CelebrationRewardType::keys:
            return std::to_string(r.amount) + (r.amount == 1 ? " key" : " keys");
        case CelebrationRewardType::powerup:
            return std::to_string(r.amount) + " x " + std::string(ToString(r.powerupType));
        case CelebrationRewardType::character:
            return "a new character";
        case CelebrationRewardType::specialHelm:
            return "a new helmet";
        case CelebrationRewardType::highscore:
            return "a new high score: " + std::to_string(r.score);
        case CelebrationRewardType::topRun:
            return "the top run of the week";
        default:
            return "a reward";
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
    if (boxes == 1) text = "a mystery box";
    if (boxes > 1) text = std::to_string(boxes) + " mystery boxes";
    for (const CelebrationReward& r : PlayerInfo::Instance().pendingRewards()) {
        if (!text.empty()) text += "\n";
        text += Describe(r);
    }
    if (text.empty())
        text = "Nothing new this time.";
    else
        text = "You got " + text + "!";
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
