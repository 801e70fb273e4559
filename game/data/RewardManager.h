#pragma once
// Stand-in for the reward queue: mystery boxes found during a run are queued here for the
// celebration after the run. It only keeps the queue, in order; opening the boxes comes later.
#include <vector>

#include "game/rewards/CelebrationReward.h"


class RewardManager {
public:
    static RewardManager& Instance();
    static void AddRewardToUnlock(CelebrationRewardOrigin origin) { Instance().queue.push_back(origin); }

    std::vector<CelebrationRewardOrigin> queue;
};

