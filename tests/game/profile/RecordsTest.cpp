#include <gtest/gtest.h>

#include "game/profile/CollectCoinsDummyData.h"
#include "game/profile/PendingTopRun.h"
#include "support/WorldFixture.h"

class RecordsTest : public WorldFixture {};

TEST_F(RecordsTest, TopRunListRoundTripsNamesWithSeparators) {
    const std::vector<PendingTopRun> list = {{"Ann, the 1st; ok", 3, 12000, "DE"}, {"Bo", 1, 99, ""}};
    const std::string text = PendingTopRun::ListToString(list);
    EXPECT_EQ(PendingTopRun::ParseList(text), list);
    EXPECT_EQ(PendingTopRun::ListToString({{"Bo", 1, 99, "SE"}}), "Bo,1,99,SE");
    EXPECT_TRUE(PendingTopRun::ParseList("").empty());
    const auto partial = PendingTopRun::ParseList("Cy,2,5,FR;short,1;Di,x,7,NO");
    ASSERT_EQ(partial.size(), 3u);
    EXPECT_EQ(partial[1], PendingTopRun{});  // too few parts: fields unset
    EXPECT_EQ(partial[2], (PendingTopRun{"Di", 0, 7, "NO"}));
}

TEST_F(RecordsTest, PlaceholderListDefaultsAndStopsAtTheFirstBadEntry) {
    const CollectCoinsDummyData fresh;
    ASSERT_EQ(fresh.entries().size(), 14u);
    EXPECT_EQ(fresh.entries()[0].name, "Friend");
    EXPECT_FALSE(fresh.dirty());
    EXPECT_EQ(CollectCoinsDummyData::Parse("").entries(), CollectCoinsDummyData::BuiltIn());

    CollectCoinsDummyData d;
    d.SetEntries({{0, "Ann: the first", true, 40}, {5, "Bo", false, 0}});
    EXPECT_TRUE(d.dirty());
    EXPECT_EQ(CollectCoinsDummyData::Parse(d.ToString()).entries(), d.entries());
    EXPECT_EQ(CollectCoinsDummyData::BuiltIn().size(), 14u);

    const auto cut = CollectCoinsDummyData::Parse("0:Ann:True:4;1:Bo:False;2:Cy:True:1");
    EXPECT_EQ(cut.entries(), (std::vector<CollectCoinsDummyData::Entry>{{0, "Ann", true, 4}}));
    EXPECT_TRUE(world().log.Contains("Unexpected number of parameters: 1:Bo:False. Aborting parsing."));
}
