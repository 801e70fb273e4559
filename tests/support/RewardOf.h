#pragma once
// A reward of one origin, type and amount, the rest left at its defaults.
#include "game/rewards/CelebrationReward.h"

inline CelebrationReward RewardOf(CelebrationRewardOrigin origin, CelebrationRewardType type, int amount) {
    CelebrationReward r;
    r.CelebrationRewardOrigin = origin;
    r.rewardType = type;
    r.amount = amount;
    return r;
}
