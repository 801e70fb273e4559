/*
 * Checks the queue of free rewards and the daily landing award under a wall clock that moves only
 * when a test moves it. An offered reward joins the queue, the one in front supplies the popup's
 * data, Grant pays it once, and PopupClosed takes it off so the next can show. Closing without
 * Grant pays nothing. Daily coin awards go through the same queue and count as collected only at
 * the grant, while a daily box goes straight to RewardManager's queue. The tests read the results
 * from the profile, which the managers share.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/data/DailyLandingAwards.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/DailyLandingPayout.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/rewards/RewardManager.h"
#include "game/ui/DailyLandingPopup.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {
using FT = FreeRewardType;
}

// Fixes the clock at noon UTC, so the cooldown moves of a few minutes or an hour do not cross a
// UTC midnight.
class FreeRewardTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::WallTime t{};
        ASSERT_TRUE(engine::Clock::ParseIso8601("2026-06-10T12:00:00Z", t));
        world().clock.FixWallClock(t);
    }
    // Counts from the present fixed time, so moves add up: 179 seconds and then 1 make 180. A
    // negative value sets the clock back.
    void Advance(int seconds) {
        world().clock.FixWallClock(world().clock.UtcNow() + std::chrono::seconds(seconds));
    }
    FreeRewardManager& rewards() { return FreeRewardManager::Instance(); }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
};

// Each case runs one reward through its whole life: offer, popup data, grant, a second grant that
// must fail, and close. All cases share one profile, so the amounts are checked as differences.
TEST_F(FreeRewardTest, EachRewardStatesTheAmountItGrants) {
    struct Case {
        FT type;
        const char* text;
        int coins, keys, headstarts, boosters;  // what taking it adds
        bool startGame, showAdDelay, useCloseBtn;
    };
    // clang-format off
    const Case cases[] = {
        {FT::coins,         " 200 Coins Reward",      200, 0, 0, 0, false, true,  true},
        {FT::keys,          "1 Gem Reward",           0,   1, 0, 0, false, true,  true},
        {FT::viewcoins,     " 500 Coins Reward",      500, 0, 0, 0, false, false, false},
        {FT::viewkeys,      " 5 Gems Reward",         0,   5, 0, 0, false, false, false},
        {FT::doublecoins,   "340 Coins Reward",       0,   0, 0, 0, false, false, false},
        {FT::headstart2000, "1 headstart2000 Reward", 0,   0, 1, 0, true,  false, true},
        {FT::scorebooster,  "1 scorebooster Reward",  0,   0, 0, 1, true,  false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Taken before the offer, since earlier cases have already added to these totals.
        const int coins = profile().amountOfCoins(), keys = profile().amountOfKeys();
        const int heads = profile().GetUpgradeAmount(PropType::headstart2000);
        const int boosts = profile().GetUpgradeAmount(PropType::scorebooster);
        int called = 0;
        // The 340 matters only to doublecoins, whose text shows it; the other rows state their own
        // amounts. For doublecoins Grant still returns true, but it adds no coins to the profile.
        rewards().SetFreeRewardType(
            c.type, [&] { ++called; }, 340);
        const FreeRewardPopupData* d = rewards().GetRewardPopupData();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->popupDescription, c.text);
        EXPECT_EQ(d->startGame, c.startGame);
        EXPECT_EQ(d->showAdDelay, c.showAdDelay);
        EXPECT_EQ(d->useCloseBtn, c.useCloseBtn);
        EXPECT_TRUE(rewards().Grant());
        EXPECT_FALSE(rewards().Grant()) << "the get button grants once";
        rewards().PopupClosed();
        // The callback has run once by the time the popup is closed, although Grant was called
        // twice.
        EXPECT_EQ(called, 1);
        EXPECT_EQ(profile().amountOfCoins() - coins, c.coins);
        EXPECT_EQ(profile().amountOfKeys() - keys, c.keys);
        EXPECT_EQ(profile().GetUpgradeAmount(PropType::headstart2000) - heads, c.headstarts);
        EXPECT_EQ(profile().GetUpgradeAmount(PropType::scorebooster) - boosts, c.boosters);
        EXPECT_FALSE(profile().dirty()) << "the reward is saved with the grant";
    }
}

TEST_F(FreeRewardTest, ASecondRewardWaitsForTheFirstPopupToClose) {
    rewards().SetFreeRewardType(FT::viewcoins);
    rewards().SetFreeRewardType(FT::viewkeys);
    // The reward being shown counts as waiting until its popup closes, hence 2 and not 1.
    EXPECT_EQ(rewards().waiting(), 2u);
    EXPECT_EQ(rewards().GetRewardPopupData()->rewardType, FT::viewcoins);
    rewards().PopupClosed();  // closed without taking it
    EXPECT_EQ(rewards().GetRewardPopupData()->rewardType, FT::viewkeys);
    EXPECT_TRUE(rewards().Grant());
    rewards().PopupClosed();
    EXPECT_EQ(rewards().GetRewardPopupData(), nullptr);
    // With the queue empty there is nothing to pay, and Grant says so by returning false.
    EXPECT_FALSE(rewards().Grant());
    EXPECT_EQ(profile().amountOfCoins(), 0);
    // Of these, 5 come from the viewkeys grant; a new profile starts with the other 5. The
    // viewcoins reward was closed untaken, so the coins above stay at 0.
    EXPECT_EQ(profile().amountOfKeys(), 10);
}

TEST_F(FreeRewardTest, TheGiftIsTakenOnlyWithTheGetButtonAndThenRestsThreeMinutes) {
    ASSERT_TRUE(rewards().IsFreeGiftReady());
    rewards().OfferFreeGift();
    const FT type = rewards().GetRewardPopupData()->rewardType;
    // The kind of gift is drawn at random, so the test accepts either.
    EXPECT_TRUE(type == FT::coins || type == FT::keys);
    rewards().PopupClosed();  // the close button: nothing granted, the gift still ready
    EXPECT_TRUE(rewards().IsFreeGiftReady());
    EXPECT_EQ(profile().amountOfCoins(), 0);

    rewards().OfferFreeGift();
    EXPECT_TRUE(rewards().Grant());
    rewards().PopupClosed();
    // The cooldown starts with the grant. The earlier close without a grant left the gift ready.
    EXPECT_EQ(rewards().SecondsUntilFreeGift(), 180);
    rewards().OfferFreeGift();
    EXPECT_EQ(rewards().waiting(), 0u) << "no gift during the cooldown";
    // One second short of the 180, to catch a wait that ends too early.
    Advance(179);
    EXPECT_FALSE(rewards().IsFreeGiftReady());
    Advance(1);
    EXPECT_TRUE(rewards().IsFreeGiftReady());

    rewards().RestartGiftCooldown();
    // Without a cap the remaining wait would be 180 + 3600 = 3780 seconds.
    Advance(-3600);  // the clock set back an hour cannot stretch the wait
    EXPECT_EQ(rewards().SecondsUntilFreeGift(), 180);
}

// The gift is closed untaken on each pass, which keeps it ready. A grant would start the cooldown,
// and the next pass would have no popup data to read.
TEST_F(FreeRewardTest, BothGiftsComeUpOverManyDraws) {
    int keys = 0, coins = 0;
    for (int i = 0; i < 40; ++i) {
        rewards().OfferFreeGift();
        (rewards().GetRewardPopupData()->rewardType == FT::keys ? keys : coins)++;
        rewards().PopupClosed();
    }
    // The bound is loose: each kind needs just 6 of the 40 draws, so ordinary chance does not fail
    // the test.
    EXPECT_GT(keys, 5);
    EXPECT_GT(coins, 5);
}

TEST_F(FreeRewardTest, TheDailyAwardTableAndItsLookUps) {
    DailyLandingAwards& table = DailyLandingAwards::Instance();
    // Each award is itself JSON text inside the list. The third names an unknown type: it is
    // logged but kept as a Coins award, so the numbering of the days does not shift.
    ASSERT_TRUE(table.LoadText(
        R"(["{\"type\":\"Keys\",\"Amount\":3}","{\"chestType\":\"Super\"}","{\"type\":\"Gold\"}"])"));
    ASSERT_EQ(table.awards.size(), 3u);
    // Awards are numbered from 1, like days. With three loaded, 0 and 4 are both out of range and
    // give null.
    EXPECT_EQ(table.GetDailyLandingAwardByID(0), nullptr);
    EXPECT_EQ(table.GetDailyLandingAwardByID(4), nullptr);
    EXPECT_EQ(table.GetDailyLandingAwardByID(1)->Amount, 3);
    EXPECT_EQ(table.GetDailyLandingAwardByID(2)->Amount, 1) << "an award without an amount pays 1";
    EXPECT_EQ(table.GetDailyLandingAwardByID(2)->chestType, DailyLandingAward::ChestType::Super);
    EXPECT_EQ(table.GetDailyLandingAwardByID(3)->type, DailyLandingAward::DailyLandingRewardType::Coins);
    EXPECT_TRUE(world().log.Contains("Parse Error."));
    EXPECT_FALSE(table.LoadText("[]"));
    EXPECT_EQ(table.awards.size(), 3u) << "a refused table leaves the last one";
    // Loading the table's own text shows that what ToText writes is accepted by LoadText, with no
    // award lost.
    ASSERT_TRUE(table.LoadText(table.ToText()));
    EXPECT_EQ(table.awards.size(), 3u);
}

TEST_F(FreeRewardTest, TheDailyCellsBeforeAndAfterCollecting) {
    engine::GameObject* g = world().Instantiate("Prefabs/popups/DailyRewardsPopup");
    ASSERT_NE(g, nullptr);
    DailyLandingPopup* popup = g->GetComponent<DailyLandingPopup>();
    ASSERT_NE(popup, nullptr);
    // Three days collected before today (the last of them yesterday).
    profile().SetDailyLandingInRow(3);
    // Yesterday as the last payout keeps the streak of 3 alive and leaves today open, so today is
    // day 4. The clock is fixed in June, so subtracting 1 cannot fall out of the year.
    profile().SetDailyLandingLastPayoutDayOfYear(
        engine::DateTime::FromWallTime(engine::Time::Now()).DayOfYear() - 1);
    popup->Init();
    popup->Show();
    // Finds a part by names in the prefab: the child "Day" plus the number, then the part under
    // it. Renaming either breaks the lookup.
    auto cell = [&](int day, const char* part) {
        return g->transform().Find("Day" + std::to_string(day))->Find(part);
    };
    auto dayText = [&](int day) {
        return cell(day, "dayLbl")->gameObject().GetComponent<engine::ui::UILabel>()->text;
    };
    auto checked = [&](int day) { return cell(day, "checkMskSpr")->gameObject().activeSelf(); };
    EXPECT_EQ(dayText(4), "Today");
    EXPECT_FALSE(checked(4));
    for (int d = 1; d <= 3; ++d) EXPECT_TRUE(checked(d)) << d;
    EXPECT_EQ(dayText(5), "Day 5");
    EXPECT_FALSE(checked(5));
    EXPECT_TRUE(g->transform().Find("receiveGo")->gameObject().activeSelf());

    const int coins = profile().amountOfCoins();
    MissionRecorder missions;
    popup->OnReceiceClick();
    // The click only offers the award. Payment, streak and tick all wait for Grant, as the checks
    // on either side of it show.
    ASSERT_NE(rewards().GetRewardPopupData(), nullptr);
    EXPECT_EQ(rewards().GetRewardPopupData()->popupDescription, " 500 Coins Reward");
    bool today = false;
    // The call fills in today, telling whether today's award has been collected.
    profile().GetDailyLandingDaysInRow(today);
    EXPECT_FALSE(today) << "not collected until the player takes it";
    EXPECT_TRUE(rewards().Grant());
    EXPECT_EQ(profile().amountOfCoins(), coins + 500);
    EXPECT_EQ(profile().dailyLandingInRow(), 4);
    // Before the grant today is the streak plus one, 3 + 1; afterwards it is the streak itself, 4.
    // The same cell must therefore keep its "Today" label.
    EXPECT_EQ(dayText(4), "Today");
    EXPECT_TRUE(checked(4));
    EXPECT_FALSE(g->transform().Find("receiveGo")->gameObject().activeSelf());
    EXPECT_TRUE(g->transform().Find("waitTomorrowGo")->gameObject().activeSelf());
    EXPECT_EQ(missions.Total(TaskTarget::DailyQuests), 1);
    EXPECT_EQ(missions.Total(TaskTarget::DailyQuestInRow), 1);
    // Today is already paid, so a second request returns false.
    EXPECT_FALSE(DailyLandingPayout::ReceiveDailyLandingPayout({})) << "one award a day";
}

TEST_F(FreeRewardTest, AnAwardLeftUntakenIsOfferedAgainWhenTheDailyPopupIsBackOnTop) {
    engine::GameObject* g = world().Instantiate("Prefabs/popups/DailyRewardsPopup");
    ASSERT_NE(g, nullptr);
    DailyLandingPopup* popup = g->GetComponent<DailyLandingPopup>();
    popup->Init();
    popup->Show();
    auto collectShown = [&] { return g->transform().Find("receiveGo")->gameObject().activeSelf(); };
    popup->OnReceiceClick();
    // The button goes away with the click, before anything is granted, so something has to bring
    // it back if the award is not taken.
    EXPECT_FALSE(collectShown());
    // The reward popup is closed without its get button; the daily popup gets the focus back.
    rewards().PopupClosed();
    // Regaining focus brings the cells back in line with the profile. Today is still unpaid there,
    // so the collect button returns.
    popup->GainFocus();
    EXPECT_TRUE(collectShown());
    EXPECT_FALSE(profile().dailyLandingPayedOut());
    popup->OnReceiceClick();
    ASSERT_NE(rewards().GetRewardPopupData(), nullptr) << "the award is offered again";
    EXPECT_TRUE(rewards().Grant());
    EXPECT_TRUE(profile().dailyLandingPayedOut());
}

TEST_F(FreeRewardTest, AChestAwardQueuesItsBoxAndIsCollectedAtOnce) {
    // Six days collected makes today day 7, whose award in the loaded table is a super box.
    profile().SetDailyLandingInRow(6);
    profile().SetDailyLandingLastPayoutDayOfYear(
        engine::DateTime::FromWallTime(engine::Time::Now()).DayOfYear() - 1);
    int done = 0;
    EXPECT_TRUE(DailyLandingPayout::ReceiveDailyLandingPayout([&] { ++done; }));
    EXPECT_EQ(done, 1);
    ASSERT_EQ(RewardManager::Instance().rewardsToUnlockCount(), 1);
    EXPECT_EQ(RewardManager::Instance().GetWeeklyHuntRewardsToUnlock()[0].CelebrationRewardOrigin,
              CelebrationRewardOrigin::SuperChest);
    // A box award shows no free reward popup. It is queued for its own reveal, so the day is
    // marked and the callback run at once, with no Grant needed.
    EXPECT_EQ(rewards().waiting(), 0u);
    EXPECT_TRUE(profile().dailyLandingPayedOut());
    EXPECT_EQ(profile().dailyLandingInRow(), 7);
    // A streak past the table keeps paying its last award.
    Advance(24 * 3600);
    // The streak is 7, so today would be day 8, past the end of the table. The last award is used
    // instead of the null that a look-up of 8 would give.
    EXPECT_EQ(DailyLandingPayout::TodaysAward(), DailyLandingAwards::Instance().GetDailyLandingAwardByID(7));
}
