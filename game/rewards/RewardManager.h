#pragma once
// The queue of rewards waiting to be shown and paid: mystery boxes (drawn when found or bought),
// character and helmet unlocks, new high scores. The queue itself lives in the profile, so it survives
// a restart; this class adds to it, hands out what a celebration shows, and pays a reward out. Paying
// grants the reward, takes it off the queue and saves, in one step, so a stop in between can neither
// lose a reward nor pay it twice. Per world, like every service.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/rewards/CelebrationReward.h"

class RewardManager {
public:
    RewardManager();
    static RewardManager& Instance();

    // Set when a celebration starts over the game-over screen: it then shows every queued reward.
    bool canShowMultipleQueuedCelebrations = false;

    // Draws a box of the origin (Chest, SuperChest, ChestMini) and queues it, then saves.
    void AddRewardToUnlock(CelebrationRewardOrigin origin);
    // Queues a prepared reward, giving the record its queue identity, so queuing the same record
    // again keeps one entry; saves when asked to.
    void AddRewardToUnlock(CelebrationReward& reward, bool shouldSaveToDisk);

    // What a celebration shows now: the whole queue, or only the reward added last.
    std::vector<CelebrationReward> GetRewardsToUnlockForCelebration() const;
    // A copy of the whole queue, in order.
    std::vector<CelebrationReward> GetWeeklyHuntRewardsToUnlock() const;
    int rewardsToUnlockCount() const;

    // Takes the reward off the queue without granting it.
    void RewardPayedOut(const CelebrationReward& reward);
    // Grants the reward (coins, keys, power-ups, symbols), takes it off the queue and saves. A reward
    // that is no longer queued grants nothing, so a repeated payout pays once.
    void Grant(const CelebrationReward& reward);
    // Pays out every queued reward that is not a box: boxes wait for their reveal.
    void PayoutNonChestRewards();

    // A new queue identity: the local time in ticks plus a random number.
    std::int64_t NewUid();

private:
    engine::Random _uidRandom;
};
