#pragma once
// Small reward helpers of the tests: a reward made of its main fields, and the origins in the queue.
#include <vector>

#include "game/rewards/CelebrationReward.h"
#include "game/rewards/RewardManager.h"

// A reward of one origin, type and amount, the rest left at its defaults.
inline CelebrationReward RewardOf(CelebrationRewardOrigin origin, CelebrationRewardType type, int amount) {
    CelebrationReward r;
    r.CelebrationRewardOrigin = origin;
    r.rewardType = type;
    r.amount = amount;
    return r;
}

// The origins of the queued rewards, in order.
inline std::vector<CelebrationRewardOrigin> QueuedOrigins() {
    std::vector<CelebrationRewardOrigin> out;
    for (const CelebrationReward& r : RewardManager::Instance().GetWeeklyHuntRewardsToUnlock())
        out.push_back(r.CelebrationRewardOrigin);
    return out;
}
