// The profile's rules: a new profile, currencies, tiers per shown character, the reward queue, the
// weekly score limit, the end of a run and the bounds on outside values.
#include <gtest/gtest.h>

#include <limits>

#include "game/profile/PlayerInfo.h"
#include "support/WorldFixture.h"

namespace {

class PlayerInfoTest : public WorldFixture {
protected:
    // Fetched anew in each test, because the profile is a single shared instance and not a member
    // of the fixture.
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
};

TEST_F(PlayerInfoTest, ANewProfileHasFiveKeysThreeHelmetsAndNoMissionSet) {
    PlayerInfo& p = profile();
    EXPECT_EQ(p.amountOfCoins(), 0);
    EXPECT_EQ(p.amountOfKeys(), 5);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), 3);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::headstart2000), 0);
    EXPECT_EQ(p.currentTaskSet(), -1);
    EXPECT_EQ(p.rawMultiplier(), 1);
    EXPECT_TRUE(p.IsNewUser());
    EXPECT_EQ(p.currentHelmet(), Helmets::HelmType::normal);
    EXPECT_FALSE(p.isSaveMePopupEnabled());
    EXPECT_TRUE(p.shouldShowDuelsBreadcrumb());
    EXPECT_TRUE(p.dirty()) << "a new profile is written by the next save";
    EXPECT_EQ(p.topRunData().countryCode, "NOSET");
}

TEST_F(PlayerInfoTest, CoinsMarkTheProfileAndCurrenciesSaturate) {
    PlayerInfo& p = profile();
    // A new profile is already dirty, so it is saved first; otherwise the check after AddCoins
    // would pass without AddCoins marking anything.
    p.SaveIfDirty();
    int coinEvents = 0, keyEvents = 0;
    p.onCoinsChanged.Add([&] { ++coinEvents; });
    p.onKeysChanged.Add([&] { ++keyEvents; });
    p.AddCoins(250);
    EXPECT_TRUE(p.dirty()) << "coins alone must reach the file";
    EXPECT_EQ(p.amountOfCoins(), 250);
    p.SetAmountOfCoins(std::numeric_limits<int>::max() - 1);
    p.AddCoins(10);
    EXPECT_EQ(p.amountOfCoins(), std::numeric_limits<int>::max()) << "no wrap to 0";
    // The largest int plus the smallest is -1, which is held at 0. Amounts therefore stay between
    // 0 and the largest int whichever way they are changed.
    p.AddCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(p.amountOfCoins(), 0);
    p.SetAmountOfKeys(std::numeric_limits<int>::max());
    p.AddSaveGemToUnlock();
    EXPECT_EQ(p.amountOfKeys(), std::numeric_limits<int>::max());
    p.SetAmountOfKeys(-3);
    EXPECT_EQ(p.amountOfKeys(), 0);
    // The events follow the calls, not the change in value: four coin calls and three key calls
    // were made, and AddSaveGemToUnlock is counted although the amount was already at its limit.
    EXPECT_EQ(coinEvents, 4);
    EXPECT_EQ(keyEvents, 3);
    p.SaveIfDirty();
    p.SetTaskCompletedSum(4);
    EXPECT_TRUE(p.dirty()) << "the completed-mission count is saved too";
}

TEST_F(PlayerInfoTest, TiersBelongToTheShownCharacter) {
    PlayerInfo& p = profile();
    int shown = 2;
    p.SetShownCharacterSource([&] { return shown; });
    p.IncreasePowerupTier(PropType::coinmagnet);
    p.IncreasePowerupTier(PropType::coinmagnet);
    // The tier of each of the characters 0 to 4 is one decimal digit, with character 0 in the
    // units, and 100000 is a flag set by the first increase. Two steps for character 2 give 100000
    // + 2 * 100 = 100200.
    EXPECT_EQ(p.GetPackedTier(PropType::coinmagnet), 100200);
    // The source captures the variable by reference, so moving the loop counter changes which
    // character the profile sees.
    for (shown = 0; shown < 13; ++shown)
        EXPECT_EQ(p.GetCurrentTier(PropType::coinmagnet), shown == 2 ? 2 : 0) << "character " << shown;

    // Character 6 has no digit of its own, so the first increase leaves just the flag and the
    // second changes nothing.
    shown = 6;
    p.IncreasePowerupTier(PropType::flypack);
    EXPECT_EQ(p.GetPackedTier(PropType::flypack), 100000) << "characters past 4 set only the flag";
    p.IncreasePowerupTier(PropType::flypack);
    EXPECT_EQ(p.GetPackedTier(PropType::flypack), 100000);

    // Without a source the units digit is used, which is also the digit of character 0. The value
    // 100200 of coinmagnet has 0 there, hence the tier 0 below.
    p.SetShownCharacterSource(nullptr);
    p.IncreasePowerupTier(PropType::supershoes);
    EXPECT_EQ(p.GetCurrentTier(PropType::supershoes), 1) << "no screen: the units digit";
    EXPECT_EQ(p.GetCurrentTier(PropType::coinmagnet), 0);
    EXPECT_EQ(p.GetCurrentTier(PropType::helmet), 0) << "not a tier key";
    p.IncreasePowerupTier(PropType::helmet);
    EXPECT_TRUE(world().log.Contains("Trying to increase tier for a non-tiered upgrade"));
}

TEST_F(PlayerInfoTest, TheQueueKeepsOneRewardPerUidAndTheHighScoreLast) {
    PlayerInfo& p = profile();
    auto reward = [](std::int64_t uid, CelebrationRewardOrigin origin) {
        CelebrationReward r;
        r.Uid = uid;
        r.CelebrationRewardOrigin = origin;
        r.rewardType = CelebrationRewardType::coins;
        return r;
    };
    p.AddPendingReward(reward(1, CelebrationRewardOrigin::Chest));
    p.AddPendingReward(reward(2, CelebrationRewardOrigin::NewHighScore));
    // Added after the high score, yet placed before it: the order becomes 1, 3, 2. lastAddedReward
    // still names 3, so it follows the order of adding and not the place in the queue.
    p.AddPendingReward(reward(3, CelebrationRewardOrigin::SuperChest));
    // A second reward with Uid 3 is dropped and the first one stays. The removal below relies on
    // that, since it finds Uid 3 by its SuperChest origin.
    p.AddPendingReward(reward(3, CelebrationRewardOrigin::Chest));
    auto uids = [&] {
        std::vector<std::int64_t> out;
        for (const CelebrationReward& r : p.pendingRewards()) out.push_back(r.Uid);
        return out;
    };
    EXPECT_EQ(uids(), (std::vector<std::int64_t>{1, 3, 2}));
    ASSERT_TRUE(p.lastAddedReward());
    EXPECT_EQ(p.lastAddedReward()->Uid, 3);

    // Uid 99 is not queued, so the first SuperChest reward, Uid 3, goes instead. With no reward of
    // the given origin, as for Award below, the queue is left alone.
    p.RemovePendingReward(reward(99, CelebrationRewardOrigin::SuperChest));
    EXPECT_EQ(uids(), (std::vector<std::int64_t>{1, 2}))
        << "an unknown box falls back to the first of its origin";
    EXPECT_FALSE(p.lastAddedReward());
    p.RemovePendingReward(reward(98, CelebrationRewardOrigin::Award));
    EXPECT_EQ(uids(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(PlayerInfoTest, ScoresAboveFiveMillionNeverReachTheWeeklyBest) {
    PlayerInfo& p = profile();
    p.SetHighestScore(5'000'001);
    p.SetWeeklyHighestScore();
    EXPECT_EQ(p.highestScore(), 5'000'001);
    EXPECT_EQ(p.weeklyHighestScore(), 0);
    // The lower score does not replace the highest one, but it does become the weekly best.
    // SetWeeklyHighestScore thus works from the score last given and not from highestScore().
    p.SetHighestScore(5'000'000);
    p.SetWeeklyHighestScore();
    EXPECT_EQ(p.highestScore(), 5'000'001);
    EXPECT_EQ(p.weeklyHighestScore(), 5'000'000);
}

TEST_F(PlayerInfoTest, RunCompletedCountsRunsAndRaisesTheHintsEveryFifthRun) {
    PlayerInfo& p = profile();
    p.RunCompleted();
    EXPECT_EQ(p.numberOfRuns(), 1);
    EXPECT_TRUE(p.isSaveMePopupEnabled()) << "the revive offer opens after the first run";
    EXPECT_TRUE(p.shouldShowDailyLandingPopup) << "today's log-in award is not collected yet";
    // These make four runs in total, one short of the round of five; the next call completes it
    // and sets the counter back to 0.
    for (int i = 0; i < 3; ++i) p.RunCompleted();
    EXPECT_FALSE(p.shouldShowTask1Popup());
    p.RunCompleted();
    EXPECT_EQ(p.numberOfRunsSinceLastGuideline(), 0);
    EXPECT_TRUE(p.shouldShowTask1Popup()) << "multiplier below 5: the mission hint";
    EXPECT_FALSE(p.shouldShowPlayerMenuPopup()) << "the mission hint stops the round";

    // Mission set 10 and two unlocked outfits meet the aims of both hints. The next round, runs 6
    // to 10, then marks them as shown without raising them.
    p.InitCurrentTaskSet(10, 3, true);
    p.UnlockTheme(0, 1);
    p.UnlockTheme(0, 2);
    for (int i = 0; i < 5; ++i) p.RunCompleted();
    EXPECT_TRUE(p.hasShownTask1Popup());
    EXPECT_FALSE(p.shouldShowTask1Popup());
    EXPECT_TRUE(p.hasShownPlayerMenuPopup()) << "two outfits owned: no character hint needed";
    EXPECT_FALSE(p.shouldShowPlayerMenuPopup());
}

TEST_F(PlayerInfoTest, OutsideValuesAreBoundedAndSeenOutfitsStoredOnce) {
    PlayerInfo& p = profile();
    p.CollectSymbol(-1, 5);
    p.CollectSymbol(1000, 5);
    EXPECT_TRUE(world().log.Contains("CollectSymbol: no symbol counter for character 1000"));
    p.CollectSymbol(1, 5);
    EXPECT_EQ(p.GetCollectedSymbols(1), 5);
    EXPECT_EQ(p.GetCollectedSymbols(1000), 0);

    p.ThemeSeen(1, 2);
    p.ThemeSeen(1, 2);
    EXPECT_TRUE(p.IsThemeSeenForCharacter(1, 2));
    EXPECT_FALSE(p.IsThemeSeenForCharacter(1, 0));
    // Outfit 0 counts as owned without an unlock, though it does not count as seen.
    EXPECT_TRUE(p.IsThemeUnlockedForCharacter(1, 0));
    int unlocks = 0;
    p.OnCharacterOutfitUnlocked.Add([&](int) { ++unlocks; });
    // Unlocking an outfit that is already owned raises no second event, so listeners hear of it
    // once.
    p.UnlockTheme(1, 2);
    p.UnlockTheme(1, 2);
    EXPECT_EQ(unlocks, 1);

    p.InitCurrentTaskSet(0, 3, true);
    // The set has three missions, so index 7 is outside it: the write is ignored and the read
    // gives 0.
    p.SetCurrentTaskProgress(7, 4);
    EXPECT_EQ(p.GetCurrentTaskProgress(7), 0);
    EXPECT_TRUE(p.IncrementCurrentTaskProgress(0, 1));
    // Progress already stands at 1, so the repeat is refused and the value does not move to 2.
    EXPECT_FALSE(p.IncrementCurrentTaskProgress(0, 1));
    EXPECT_EQ(p.GetCurrentTaskProgress(0), 1);

    // There is no chest in stock, and using one must not take the amount below 0.
    p.UseUpgrade(PropType::chest);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::chest), 0);
    p.IncreaseUpgradeAmount(PropType::flypack, 2);
    EXPECT_TRUE(world().log.Contains("Trying to increase upgrade amount for a non-consumable"));
    EXPECT_TRUE(p.AddTransactionToHistory("order-1", "coins-small"));
    // The first entry for an order id wins; a repeat returns false and leaves the stored item
    // unchanged.
    EXPECT_FALSE(p.AddTransactionToHistory("order-1", "coins-large"));
    EXPECT_EQ(p.inappHistory().at("order-1"), "coins-small");
}

}  // namespace
