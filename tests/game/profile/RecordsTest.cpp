#include <gtest/gtest.h>

#include "game/profile/CollectCoinsDummyData.h"
#include "game/profile/TopRunData.h"
#include "support/WorldFixture.h"

// Free text inside the records' separated forms reads back whole.
class RecordsTest : public WorldFixture {};

TEST_F(RecordsTest, TopRunNamesWithSeparatorsRoundTrip) {
    TopRunData data;
    data.pending = {{"Ann, the 1st; ok\\", 3, 12000, "DE"}, {"Bo", 1, 99, ""}};
    TopRunData back;
    back.PendingFromString(data.PendingToString());
    EXPECT_EQ(back.pending, data.pending);
    data.pending = {{"Bo", 1, 99, "SE"}};
    EXPECT_EQ(data.PendingToString(), "Bo,1,99,SE");  // plain names are written as they were
}

TEST_F(RecordsTest, PlaceholderNamesWithSeparatorsRoundTrip) {
    CollectCoinsDummyData data;
    data.SetEntries({{0, "Ann: the first; ok", true, 40}, {5, "Bo", false, 0}});
    EXPECT_EQ(CollectCoinsDummyData(data.ToString()).entries(), data.entries());
    EXPECT_EQ(CollectCoinsDummyData(std::string_view("3:Cy:True:2")).entries(),
              (std::vector<CollectCoinsDummyData::Entry>{{3, "Cy", true, 2}}));
}

// A text with no readable entry reads as the built-in list, as an empty one does: read as an empty
// list, it would be written as an empty text and come back as the built-in list on the next start.
TEST_F(RecordsTest, PlaceholderTextWithNoReadableEntryGivesTheBuiltInList) {
    const CollectCoinsDummyData read(std::string_view("x;3:Cy:True:2"));
    EXPECT_EQ(read.entries(), CollectCoinsDummyData().entries());
    EXPECT_EQ(CollectCoinsDummyData(read.ToString()).entries(), read.entries());
    EXPECT_TRUE(world().log.Contains("Unexpected number of parameters: x. Aborting parsing."));
}
