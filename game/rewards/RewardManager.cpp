#include "game/rewards/RewardManager.h"

#include <algorithm>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/Chest.h"

namespace {

bool IsBox(CelebrationRewardOrigin o) {
    return o == CelebrationRewardOrigin::Chest || o == CelebrationRewardOrigin::SuperChest ||
           o == CelebrationRewardOrigin::ChestMini;
}

bool Queued(const CelebrationReward& reward) {
    const auto& queue = PlayerInfo::Instance().pendingRewards();
    return std::any_of(queue.begin(), queue.end(),
                       [&](const CelebrationReward& r) { return r.Uid == reward.Uid; });
}

}  // namespace

RewardManager::RewardManager() : _uidRandom(engine::World::Current().random.seed() ^ 0x5eed'2eedULL) {}

RewardManager& RewardManager::Instance() { return engine::World::Current().Service<RewardManager>(); }

std::int64_t RewardManager::NewUid() {
    const engine::World& world = engine::World::Current();
    const std::int64_t ticks = engine::DateTime::FromWallTime(world.clock.LocalNow()).ticks();
    return ticks + _uidRandom.Range(0, 2147483647);
}

void RewardManager::AddRewardToUnlock(CelebrationRewardOrigin origin) {
    Chest::Type type;
    switch (origin) {
        case CelebrationRewardOrigin::ChestMini: type = Chest::Type::Mini; break;
        case CelebrationRewardOrigin::SuperChest: type = Chest::Type::Super; break;
        case CelebrationRewardOrigin::Chest: type = Chest::Type::Normal; break;
        default:
            engine::Log::Warning(
                "RewardManger Use this method for unknown prize only: MB, SMB,WCMB,WCSMB and MMB.");
            return;
    }
    std::optional<CelebrationReward> reward = Chest::Instance().Roll(type);
    if (!reward) return;
    reward->CelebrationRewardOrigin = origin;
    reward->Uid = NewUid();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddPendingReward(*reward);
    profile.SaveIfDirty();
}

void RewardManager::AddRewardToUnlock(CelebrationReward& reward, bool shouldSaveToDisk) {
    if (reward.CelebrationRewardOrigin == CelebrationRewardOrigin::Notset ||
        reward.rewardType == CelebrationRewardType::_notset) {
        engine::Log::Warning("RewardManager You can't add a not set reward to unlock");
        return;
    }
    const bool queued = Queued(reward);
    if (reward.Uid <= 0 || !queued) reward.Uid = NewUid();
    if (queued) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddPendingReward(reward);
    if (shouldSaveToDisk) profile.SaveIfDirty();
}

std::vector<CelebrationReward> RewardManager::GetRewardsToUnlockForCelebration() const {
    const PlayerInfo& profile = PlayerInfo::Instance();
    const std::optional<CelebrationReward>& last = profile.lastAddedReward();
    if (!last || canShowMultipleQueuedCelebrations) return profile.pendingRewards();
    return {*last};
}

std::vector<CelebrationReward> RewardManager::GetWeeklyHuntRewardsToUnlock() const {
    return PlayerInfo::Instance().pendingRewards();
}

int RewardManager::rewardsToUnlockCount() const {
    return int(PlayerInfo::Instance().pendingRewards().size());
}

void RewardManager::RewardPayedOut(const CelebrationReward& reward) {
    PlayerInfo::Instance().RemovePendingReward(reward);
}

void RewardManager::Grant(const CelebrationReward& reward) {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (!Queued(reward)) return;
    switch (reward.rewardType) {
        case CelebrationRewardType::coins: profile.AddCoins(reward.amount); break;
        case CelebrationRewardType::keys: profile.AddKeys(reward.amount); break;
        case CelebrationRewardType::powerup:
            profile.IncreaseUpgradeAmount(reward.powerupType, reward.amount);
            break;
        case CelebrationRewardType::symbol: profile.CollectSymbol(reward.characterType, reward.amount); break;
        default: break;  // unlocks are granted by the purchase that caused them; the rest are displays
    }
    RewardPayedOut(reward);
    profile.SaveIfDirty();
}

void RewardManager::PayoutNonChestRewards() {
    const std::vector<CelebrationReward> snapshot = PlayerInfo::Instance().pendingRewards();
    for (const CelebrationReward& r : snapshot)
        if (!IsBox(r.CelebrationRewardOrigin)) Grant(r);
}
