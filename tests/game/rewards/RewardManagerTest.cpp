// The reward queue: boxes drawn and queued, prepared rewards queued once, and the payout that grants
// and removes in one step (so a stop in the middle can never pay twice).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/data/Characters.h"
#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/ProfilePayload.h"
#include "game/rewards/Chest.h"
#include "game/rewards/RewardManager.h"
#include "support/Rewards.h"
#include "support/WorldFixture.h"

namespace {

using Origin = CelebrationRewardOrigin;
using Type = CelebrationRewardType;

// Loads the real character and prize tables, because queuing a box draws its prize at once. The
// profile stays new, so the first boxes hold the scripted prizes unless a test moves past them.
class RewardManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ASSERT_TRUE(Characters::Instance().LoadFile());
        ASSERT_TRUE(Chest::Instance().LoadFile());
    }
    RewardManager& rewards() { return RewardManager::Instance(); }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
};

TEST_F(RewardManagerTest, BoxesAreDrawnWhenQueuedAndOtherOriginsAreRefused) {
    rewards().AddRewardToUnlock(Origin::Chest);
    rewards().AddRewardToUnlock(Origin::SuperChest);
    // Only boxes can be queued by origin alone, since their prize is drawn for them. Any other
    // origin needs a prepared reward, so this call logs an error and adds nothing.
    rewards().AddRewardToUnlock(Origin::NewHighScore);
    EXPECT_TRUE(world().log.Contains("RewardManger Use this method for unknown prize only"));
    ASSERT_EQ(rewards().rewardsToUnlockCount(), 2);
    const auto queue = rewards().GetWeeklyHuntRewardsToUnlock();
    EXPECT_EQ(queue[0].CelebrationRewardOrigin, Origin::Chest);
    EXPECT_EQ(queue[0].rewardType, Type::coins) << "the first box's scripted 1000 coins";
    EXPECT_EQ(queue[0].amount, 1000);
    EXPECT_EQ(queue[1].CelebrationRewardOrigin, Origin::SuperChest);
    EXPECT_GT(queue[0].Uid, 0);
    // The ids must differ even for two boxes queued one right after the other, or two rewards in
    // the queue could be taken for the same one.
    EXPECT_NE(queue[0].Uid, queue[1].Uid);
    EXPECT_FALSE(profile().dirty()) << "saved";
}

TEST_F(RewardManagerTest, ABoxWhosePrizeCompletesAMissionSetQueuesBothBoxesWhole) {
    // Repeatable sets of the grand prize and two jumps; in the first the jumps are done. A box holding 5000
    // coins completes the set in the middle of its own draw, and the set's super box is drawn then.
    const std::string templates = nlohmann::json{
        {"ChestGrandPrize", R"({"taskTarget":"ChestGrandPrize"})"},
        {"Jump",
         R"({"taskTarget":"Jump"})"}}.dump();
    // Task 0 is the grand prize and tasks 1 and 2 are the jumps, each with a goal of 1.
    const std::string set =
        nlohmann::json::array({R"({"type":"ChestGrandPrize","goal":1})", R"({"type":"Jump","goal":1})",
                               R"({"type":"Jump","goal":1})"})
            .dump();
    // The same set is given twice so that there is a next set to move on to once the first is
    // complete.
    ASSERT_TRUE(TasksData::Instance().LoadTexts(templates, "[]", nlohmann::json::array({set, set}).dump()));
    // Equal min and max fix the amount, so the outcome does not depend on the random draw.
    auto entry = [](const char* type, int amount) {
        return nlohmann::json{{"itemType", type}, {"weight", "1"}, {"min", amount}, {"max", amount}}.dump();
    };
    const auto box = [](const std::string& e) { return nlohmann::json::array({e}).dump(); };
    ASSERT_TRUE(Chest::Instance().LoadPrizeTables(
        nlohmann::json::array({box(entry("coins", 5000)), box(entry("symbol", 1)), box(entry("coins", 1))})
            .dump()));
    profile().SetAmountOfChestesOpened(10);  // past the scripted first prizes
    profile().SetHasReceivedFirstMBKey(true);
    profile().SetHasReceivedFirstSMBKey(true);
    TasksManager& tasks = TasksManager::Instance();
    // Completes both jumps, leaving only the grand prize open. The 5000 coins then finish the set.
    profile().SetCurrentTaskProgress(1, 1);
    profile().SetCurrentTaskProgress(2, 1);
    tasks.SetInRun(true);  // picked up in a run
    const int setsDone = profile().taskCompletedSum();

    // One call, two boxes. Drawing the 5000 coins reports the grand prize, which completes the
    // set, which draws and queues a super box. Only then does the outer call queue its own box, so
    // the super box comes first. The inner draw must not disturb the prize the outer one is still
    // building.
    rewards().AddRewardToUnlock(Origin::Chest);
    const auto queue = rewards().GetWeeklyHuntRewardsToUnlock();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].CelebrationRewardOrigin, Origin::SuperChest);
    EXPECT_EQ(queue[0].rewardType, Type::symbol);
    // The inner box's symbol still has to go to a character whose collection is not full.
    EXPECT_TRUE(profile().IsSymbolUseful(queue[0].characterType)) << queue[0].characterType;
    EXPECT_EQ(queue[1].CelebrationRewardOrigin, Origin::Chest);
    EXPECT_EQ(queue[1].rewardType, Type::coins);
    EXPECT_EQ(queue[1].amount, 5000);
    EXPECT_EQ(profile().taskCompletedSum(), setsDone + 1) << "the set was completed once";
    // The set index moves from 0 to 1, a single step, in agreement with the count of completed
    // sets above.
    EXPECT_EQ(tasks.currentTaskSet(), 1);
    tasks.SetInRun(false);
}

// A reward needs both an origin and a type to be queued; lacking either one, it is refused. The
// two refused records below each lack a different one, so the count stays at 2.
TEST_F(RewardManagerTest, APreparedRewardIsQueuedOnceAndANotSetOneNever) {
    CelebrationReward unlock = RewardOf(Origin::CharacterUnlock, Type::character, 0);
    rewards().AddRewardToUnlock(unlock, true);
    // The same record again: it is already in the queue, so the call adds nothing.
    rewards().AddRewardToUnlock(unlock, true);
    EXPECT_EQ(rewards().rewardsToUnlockCount(), 1);
    CelebrationReward another = RewardOf(Origin::HelmetUnlock, Type::specialHelm, 0);
    rewards().AddRewardToUnlock(another, false);
    EXPECT_EQ(rewards().rewardsToUnlockCount(), 2) << "two unlocks are two entries";
    CelebrationReward notSet = RewardOf(Origin::Notset, Type::coins, 5);
    rewards().AddRewardToUnlock(notSet, true);
    CelebrationReward noType = RewardOf(Origin::Chest, Type::_notset, 5);
    rewards().AddRewardToUnlock(noType, true);
    EXPECT_EQ(rewards().rewardsToUnlockCount(), 2);
    EXPECT_TRUE(world().log.Contains("RewardManager You can't add a not set reward to unlock"));
    // A celebration shows the reward added last, or all of them over the game-over screen.
    EXPECT_EQ(rewards().GetRewardsToUnlockForCelebration().size(), 1u);
    // The Uid identifies the entry: the one shown is the helmet unlock, queued after the character
    // unlock.
    EXPECT_EQ(rewards().GetRewardsToUnlockForCelebration()[0].Uid, another.Uid);
    rewards().canShowMultipleQueuedCelebrations = true;
    EXPECT_EQ(rewards().GetRewardsToUnlockForCelebration().size(), 2u);
}

// Grants one reward of each kind that adds to a profile amount: coins, keys, a power-up and
// symbols.
TEST_F(RewardManagerTest, GrantingPaysOnceAndTakesTheRewardOff) {
    const int coins = profile().amountOfCoins(), keys = profile().amountOfKeys();
    const int boosters = profile().GetUpgradeAmount(PropType::scorebooster);
    CelebrationReward c = RewardOf(Origin::Chest, Type::coins, 300);
    CelebrationReward k = RewardOf(Origin::SuperChest, Type::keys, 2);
    CelebrationReward b = RewardOf(Origin::ChestMini, Type::powerup, 3);
    b.powerupType = PropType::scorebooster;
    CelebrationReward s = RewardOf(Origin::Chest, Type::symbol, 4);
    s.characterType = 6;
    // The list holds pointers because a list of values would copy the records. Queuing and
    // granting then work on the same four.
    for (CelebrationReward* r : {&c, &k, &b, &s}) rewards().AddRewardToUnlock(*r, true);
    // In the second pass the rewards are no longer queued, so Grant must pay nothing: 300 coins in
    // all, not 600.
    for (int twice = 0; twice < 2; ++twice)
        for (CelebrationReward* r : {&c, &k, &b, &s}) rewards().Grant(*r);
    EXPECT_EQ(profile().amountOfCoins(), coins + 300);
    EXPECT_EQ(profile().amountOfKeys(), keys + 2);
    EXPECT_EQ(profile().GetUpgradeAmount(PropType::scorebooster), boosters + 3);
    EXPECT_EQ(profile().GetCollectedSymbols(6), 4);
    EXPECT_EQ(rewards().rewardsToUnlockCount(), 0);
    // The payment and the removal are both saved by the time Grant returns.
    EXPECT_FALSE(profile().dirty());
}

// Four rewards go in and three stay: boxes of all three kinds wait for their reveal whatever they
// hold, and only the Award is paid directly.
TEST_F(RewardManagerTest, DirectPayoutLeavesEveryBoxForItsReveal) {
    CelebrationReward box = RewardOf(Origin::Chest, Type::coins, 10);
    CelebrationReward super = RewardOf(Origin::SuperChest, Type::coins, 10);
    CelebrationReward mini = RewardOf(Origin::ChestMini, Type::keys, 1);
    CelebrationReward award = RewardOf(Origin::Award, Type::symbol, 2);
    award.characterType = 8;
    for (CelebrationReward* r : {&box, &super, &mini, &award}) rewards().AddRewardToUnlock(*r, true);
    rewards().PayoutNonChestRewards();
    EXPECT_EQ(rewards().rewardsToUnlockCount(), 3);
    EXPECT_EQ(profile().GetCollectedSymbols(8), 2) << "symbols are paid wherever a reward is paid";
}

TEST_F(RewardManagerTest, AReloadAfterThePayoutPaysNothingTwice) {
    CelebrationReward c = RewardOf(Origin::Chest, Type::coins, 120000);
    rewards().AddRewardToUnlock(c, true);
    const int coins = profile().amountOfCoins();
    rewards().Grant(c);
    // The app stops here (mid count-up) and the saved profile is read back.
    const auto bytes = ProfilePayload::Write(profile());
    // Throws away the live state, so whatever is read afterwards comes from the saved bytes. The
    // instances are fetched again below for the same reason.
    RestartWorld();
    ProfilePayload::Read(bytes, PlayerInfo::Instance(), "test");
    // The coins were added once, and the saved queue no longer holds the reward. With payment and
    // removal in the same save, no state exists in which the coins are paid but the reward is
    // still waiting.
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), coins + 120000);
    EXPECT_EQ(RewardManager::Instance().rewardsToUnlockCount(), 0);
}

}  // namespace
