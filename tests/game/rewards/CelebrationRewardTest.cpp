// The reward record's saved text and the weekly top-run record.
#include <gtest/gtest.h>

#include "game/profile/TopRunData.h"
#include "game/rewards/CelebrationReward.h"

namespace {

TEST(CelebrationRewardTest, TheSavedTextRoundTripsEveryField) {
    CelebrationReward r;
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::ChestMini;
    r.rewardType = CelebrationRewardType::powerup;
    r.amount = 3;
    r.characterType = 1;
    r.characterThemeIndex = 2;
    r.helmType = Helmets::HelmType::glider;
    r.helmPower = Helmet::HelmAbility::Glider;
    r.powerupType = PropType::scorebooster;
    // An 18-digit value above 2^53: it comes back whole only if it is read as an integer, since a
    // double would round off its last digits.
    r.Uid = 638'000'000'000'000'123;
    r.rank = 4;
    r.score = -5;
    const std::string text = r.ToString();
    EXPECT_EQ(text.back(), ',');
    // The last field ends with a comma too, so eleven commas mean eleven fields, one for each
    // member set above.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 11);
    const auto back = CelebrationReward::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToString(), text);
    EXPECT_EQ(back->Uid, r.Uid);
    EXPECT_EQ(back->helmType, Helmets::HelmType::glider);
}

TEST(CelebrationRewardTest, ShortRecordsKeepTheDefaultsAndBadFieldsAreRefused) {
    // Ten fields are one too few. The record is still accepted, but its values are not taken: the
    // origin reads Notset rather than Chest, and the amount 0 rather than 5.
    const auto shortRecord = CelebrationReward::Parse("Chest,coins,5,,0,normal,None,_notset,7,1,");
    ASSERT_TRUE(shortRecord) << "ten fields";
    EXPECT_EQ(shortRecord->CelebrationRewardOrigin, CelebrationRewardOrigin::Notset);
    EXPECT_EQ(shortRecord->amount, 0);
    EXPECT_EQ(shortRecord->characterType, 9);
    EXPECT_EQ(shortRecord->helmType, Helmets::HelmType::normal);
    EXPECT_EQ(shortRecord->rank, 1);

    CelebrationReward good;
    good.rewardType = CelebrationRewardType::keys;
    const std::string text = good.ToString();
    struct Case {
        std::string from, to;
    } cases[] = {
        {"Notset", "Bogus"}, {"keys", "Keys"}, {"0,", "x,"}, {"None", "Flying"}, {"_notset", "rocketpack"}};
    for (const Case& c : cases) {
        std::string bad = text;
        // find gives the first match, so "0," hits the amount field. The search is case-sensitive,
        // which keeps "Notset", the origin, apart from "_notset", the power-up type.
        bad.replace(bad.find(c.from), c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(CelebrationReward::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(TopRunDataTest, TheNameComesFromItsOwnSeedAndThePendingListRoundTrips) {
    const TopRunData a(7), b(7), c(8);
    EXPECT_EQ(a.playerName, b.playerName);
    EXPECT_EQ(a.playerName.size(), std::string("Player").size() + 6);
    EXPECT_EQ(a.playerName.rfind("Player", 0), 0u);
    EXPECT_EQ(a.weekString, "201752");
    (void)c;

    TopRunData d;
    // The first name holds both separators of the saved list, the comma between parts and the
    // semicolon between entries, and must come back unsplit.
    d.pending = {{"Ann, the fast;one", 1, 5000, "DK"}, {"Bo", 3, 1200, "SE"}};
    TopRunData e;
    e.PendingFromString(d.PendingToString());
    EXPECT_EQ(e.pending, d.pending);
    // "Cy,2" has two parts instead of four. It leaves a default entry in its place, so Dee still
    // lands at index 1.
    e.PendingFromString("Cy,2;Dee,4,900,NO");
    ASSERT_EQ(e.pending.size(), 2u);
    EXPECT_EQ(e.pending[0], TopRunData::PendingTopRun{}) << "too few parts: fields unset";
    EXPECT_EQ(e.pending[1].highestScore, 900);
}

}  // namespace
