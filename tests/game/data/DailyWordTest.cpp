// The daily word: its reward table, the streak across days (and across the new year), the payout of
// a completed word once, and the words it refuses.
#include <gtest/gtest.h>

#include "game/data/DailyWord.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "support/MissionRecorder.h"
#include "support/Rewards.h"
#include "support/WorldFixture.h"

namespace {

// Today puts the shared profile into a chosen state and Spell then picks up the letters, so a test
// sets the day before it spells. The profile is a singleton: coins and keys carry over from one
// case of a loop to the next, and only what Today writes starts afresh.
class DailyWordTest : public WorldFixture {
protected:
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    DailyWord& words() { return DailyWord::Instance(); }
    // Gives the profile `word`, expiring on the given day of 2026, with the streak as stated.
    void Today(const std::string& word, int dayOfYear, int lastPayoutDay, int inRow) {
        profile().InitDailyWord("", 60);  // a new word clears the letters and the payout
        profile().InitDailyWord(word, 60);
        // Day 1 is January 1, hence the minus one: day 120 becomes noon on April 30. The streak
        // test reads this same day back as the payout day, so a payout is dated by the word's
        // expiry and not by the current time.
        profile().SetDailyWordExpireTime(
            engine::DateTime::FromParts(2026, 1, 1).value().AddDays(dayOfYear - 1).AddHours(12));
        profile().SetDailyWordLastPayoutDayOfYear(lastPayoutDay);
        profile().SetDailyWordInRow(inRow);
    }
    void Spell(const std::string& word) {
        // The plain cast from char to char16_t is right for ASCII letters only.
        for (char c : word) profile().PickedupLetter(char16_t(c));
    }
};

// The shipped table has five rows, so index 10 is clamped to the last one, row 4, while index 0
// reads the first row with its 250 coins.
TEST_F(DailyWordTest, TheRewardTableClampsLongStreaksAndLogsBadFields) {
    ASSERT_TRUE(words().LoadFile());
    ASSERT_EQ(words().REWARDS.size(), 5u);
    EXPECT_EQ(words().GetRewardForDay(10)->type, words().REWARDS[4].type);
    EXPECT_EQ(words().GetRewardForDay(0)->Amount, 250);
    // The list holds its rows as strings of JSON, hence the escaped quotes. Gems is not a known
    // type, yet the load succeeds: the type ends as Coins and the amount 3 is kept.
    EXPECT_TRUE(words().LoadText(R"(["{\"type\":\"Gems\",\"Amount\":3}"])"));
    EXPECT_TRUE(world().log.Contains("{\"type\":\"Gems\",\"Amount\":3}Parse Error."));
    EXPECT_EQ(words().REWARDS[0].type, DailyWord::DailyWordRewardType::Coins);
    EXPECT_EQ(words().REWARDS[0].Amount, 3);
    EXPECT_FALSE(words().LoadText("[]"));
    // LoadText refuses an empty list, so the table is emptied by hand to reach this state.
    words().REWARDS.clear();
    EXPECT_FALSE(words().GetRewardForDay(0).has_value()) << "an empty table gives no reward";
}

TEST_F(DailyWordTest, TheStreakGrowsOnConsecutiveDaysAcrossTheNewYearAndRestartsAfterAGap) {
    ASSERT_TRUE(words().LoadFile());
    // `expected` is the streak after the payout. Day 120 after 119 gives 2 + 1 = 3, while a last
    // payout on day 118 leaves a gap and the streak restarts at 1. Day 1 accepts both 365 and 366
    // as the day before it.
    struct Case {
        const char* name;
        int day, lastPayout, inRow, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"the day after",            120, 119, 2, 3},
        {"two days later",           120, 118, 2, 1},
        {"day 1 after day 365",        1, 365, 4, 5},
        {"day 1 after day 366",        1, 366, 4, 5},
        {"day 1 after day 300",        1, 300, 4, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Today("TRAIN", c.day, c.lastPayout, c.inRow);
        Spell("TRAIN");
        EXPECT_EQ(profile().dailyWordInRow(), c.expected);
        EXPECT_EQ(profile().dailyWordLastPayoutDayOfYear(), c.day);
        // Starts false so that the call itself has to set it, the payout having just been made for
        // this day.
        bool today = false;
        EXPECT_EQ(profile().GetDailyWordDaysInARow(today), c.expected);
        EXPECT_TRUE(today);
    }
}

TEST_F(DailyWordTest, ACompletedWordPaysOnceByItsStreakDay) {
    ASSERT_TRUE(words().LoadFile());
    MissionRecorder missions;
    // `inRowBefore` also picks the row, as rows count from 0: 0 gives 250 coins and 2 gives the
    // third row, one key. With 9 the index is past the fifth row and is clamped to the super box.
    struct Case {
        int inRowBefore;
        int keys, coins;
        std::size_t boxes;
    };
    // The shipped table: 250 coins, 500 coins, 1 key, a box, a super box.
    // clang-format off
    const Case cases[] = {{0, 0, 250, 0}, {2, 1, 0, 0}, {3, 0, 0, 1}, {9, 0, 0, 1}};
    // clang-format on
    int day = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inRowBefore);
        // Pays out the boxes queued by the previous case, so that `boxes` counts this case alone.
        // Nothing does so after the last case, which is why its super box is still queued for the
        // final check.
        for (const CelebrationReward& r : RewardManager::Instance().GetWeeklyHuntRewardsToUnlock())
            RewardManager::Instance().RewardPayedOut(r);
        ++day;
        Today("JUMP", day, day - 1, c.inRowBefore);
        // Balances carry over between cases, so the test compares what was added.
        const int keys = profile().amountOfKeys(), coins = profile().amountOfCoins();
        Spell("JUMPJUMP");  // the second spelling collects nothing more
        EXPECT_TRUE(profile().isDailyWordComplete());
        EXPECT_TRUE(profile().dailyWordPayedOut());
        EXPECT_EQ(profile().amountOfKeys() - keys, c.keys);
        EXPECT_EQ(profile().amountOfCoins() - coins, c.coins);
        EXPECT_EQ(QueuedOrigins().size(), c.boxes);
    }
    // Four payouts bring both totals to 4. The in-row total counts payouts, not streak lengths,
    // which would add up to 1 + 3 + 4 + 10 = 18.
    EXPECT_EQ(missions.Total(TaskTarget::DailyQuests), 4);
    EXPECT_EQ(missions.Total(TaskTarget::DailyQuestInRow), 4);
    EXPECT_EQ(QueuedOrigins(), std::vector<CelebrationRewardOrigin>{CelebrationRewardOrigin::SuperChest});
}

TEST_F(DailyWordTest, LettersFillTheFirstOpenPositionAndLongWordsAreRefused) {
    profile().InitDailyWord("COINS", 3600);
    EXPECT_EQ(profile().GetNewDailyLetter(), u'C');
    // O is the second letter of COINS and sets bit 1, giving 0b10. X is not in the word and leaves
    // the mask alone, so C stays the first open letter.
    profile().PickedupLetter(u'O');
    profile().PickedupLetter(u'X');
    EXPECT_EQ(profile().dailyWordUnlockedMask(), 0b10u);
    EXPECT_EQ(profile().GetNewDailyLetter(), u'C');
    EXPECT_NEAR(std::chrono::duration<double>(profile().dailyWordTimeLeft()).count(), 3600, 1);
    // One letter over the limit. The refused word must leave the earlier one in place.
    profile().InitDailyWord(std::string(33, 'A'), 60);
    EXPECT_EQ(profile().dailyWord(), "COINS");
    EXPECT_TRUE(world().log.Contains("more than 32 letters"));
}

}  // namespace
