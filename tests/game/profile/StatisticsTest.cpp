/*
 * Checks the lifetime counters: change notification, the dirty flag, lookup by name and the text
 * form they are saved in. A write that changes a value marks the object dirty and calls that
 * counter's listeners, while a write of the same value does neither. Temporary values have
 * listeners too but stay out of both the dirty flag and the text. Parsing is lenient about unknown
 * names and strict about malformed entries.
 */
#include <gtest/gtest.h>

#include "game/profile/SaveFormatError.h"
#include "game/profile/Statistics.h"
#include "support/WorldFixture.h"

class StatisticsTest : public WorldFixture {};

TEST_F(StatisticsTest, SettingCallsTheCountersListenersOnlyOnChange) {
    Statistics s;
    std::vector<std::pair<Stat, int>> calls;
    EXPECT_FALSE(s.AnyListenerForStat(Stat::KeysCollected));
    const auto h = s.AddStatChangedHandler(Stat::KeysCollected, [&](Stat st, int v) {
        calls.push_back({st, v});
    });
    EXPECT_TRUE(s.AnyListenerForStat(Stat::KeysCollected));
    EXPECT_FALSE(s.AnyListenerForStat(Stat::TaskCompleted));

    s.Set(Stat::KeysCollected, 0);  // same value: nothing
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(calls.empty());
    s.Increment(Stat::KeysCollected);
    s.Increment(Stat::KeysCollected);
    s.Increment(Stat::TaskCompleted);  // another counter's listeners only
    EXPECT_TRUE(s.dirty());
    // Listeners get the value after the change, and the TaskCompleted increment is absent because
    // listeners are kept per counter.
    EXPECT_EQ(calls, (std::vector<std::pair<Stat, int>>{{Stat::KeysCollected, 1}, {Stat::KeysCollected, 2}}));
    // Names are matched without regard to case.
    EXPECT_EQ(s["keyscollected"], 2);

    s.ClearDirty();
    s.Clear();  // KeysCollected and TaskCompleted go to 0: each told once
    EXPECT_EQ(calls.back(), (std::pair<Stat, int>{Stat::KeysCollected, 0}));
    // The two increments and the one reset to 0 make three calls. TaskCompleted was reset as well,
    // but nobody listens to it here.
    EXPECT_EQ(calls.size(), 3u);
    s.ClearDirty();
    s.Clear();  // all zero already: silent and clean
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(s.dirty());
    // Removal needs both the counter and the handle that adding the listener returned.
    s.RemoveStatChangedHandler(Stat::KeysCollected, h);
    EXPECT_FALSE(s.AnyListenerForStat(Stat::KeysCollected));

    int temp = -1;
    s.AddTempStatChangedHandler(TempStat::CurrentCoinsJetpack, [&](TempStat, int v) { temp = v; });
    s.Set(TempStat::CurrentCoinsJetpack, 7);
    EXPECT_EQ(temp, 7);
    EXPECT_EQ(s[TempStat::CurrentCoinsJetpack], 7);
    EXPECT_FALSE(s.dirty());  // working values are not saved
    // Counters at zero are left out of the text, so a cleared object writes an empty string even
    // though a temporary value is 7.
    EXPECT_EQ(s.ToString(), "");
}

TEST_F(StatisticsTest, UnknownNamesChangeNothing) {
    Statistics s;
    s.Set("NoSuchStat", 5);
    // Reading an unknown name gives 0 instead of failing, and the write before it left the object
    // clean.
    EXPECT_EQ(s["NoSuchStat"], 0);
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(world().log.Contains("Unknown statistic \"NoSuchStat\""));
    s.Set("chestesOPENED", 3);
    EXPECT_EQ(s[Stat::ChestesOpened], 3);
}

TEST_F(StatisticsTest, TextFormRoundTripsAndCopyTellsListeners) {
    Statistics s;
    EXPECT_EQ(s.ToString(), "");
    s.Set(Stat::PickupPowerup, 12);
    s.Set(Stat::Diamond, -3);
    // The largest 32-bit int, together with the negative value above, covers the ends of what the
    // text has to carry.
    s.Set(Stat::WordyWeekendChallengesCompleted, 2147483647);
    const std::string text = s.ToString();
    // Diamond comes first although it was set second: the order of the text does not depend on the
    // order of the writes.
    EXPECT_EQ(text, "Diamond=-3;PickupPowerup=12;WordyWeekendChallengesCompleted=2147483647");
    const Statistics back = Statistics::Parse(text);
    EXPECT_EQ(back.ToString(), text);
    EXPECT_FALSE(back.dirty());

    Statistics copy;
    int told = 0;
    copy.AddStatChangedHandler(Stat::PickupPowerup, [&](Stat, int v) { told = v; });
    copy.Copy(back);
    // Copy keeps the target's own listeners and tells them about values that differ, here from 0
    // to 12.
    EXPECT_EQ(told, 12);
    EXPECT_EQ(copy.ToString(), text);

    struct Case {
        const char* text;
        const char* result;  // nullptr: the read fails
    };
    // A trailing semicolon and an unknown name are tolerated. An entry without a value, with two
    // equals signs or with a value that is not a number makes the whole read fail.
    const Case cases[] = {
        {"", ""},
        {"pickuppowerup=4", "PickupPowerup=4"},
        {"Bogus=4;KeysCollected=2", "KeysCollected=2"},  // unknown name skipped with a warning
        {"KeysCollected=2;", "KeysCollected=2"},
        {"KeysCollected=x", nullptr},
        {"KeysCollected", nullptr},
        {"KeysCollected=1=2", nullptr},
    };
    for (const Case& c : cases) {
        if (c.result) {
            EXPECT_EQ(Statistics::Parse(c.text).ToString(), c.result) << c.text;
        } else {
            EXPECT_THROW(Statistics::Parse(c.text), SaveFormatError) << c.text;
        }
    }
    EXPECT_TRUE(world().log.Contains("Unknown statistic \"Bogus\" in the saved statistics, skipped"));
}
