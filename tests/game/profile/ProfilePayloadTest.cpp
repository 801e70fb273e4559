// The save payload: every key in table order round-trips with values other than a new profile's,
// missing entries take their stand-in values, and values of other versions are skipped or bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/storage/BinaryReader.h"
#include "engine/storage/BinaryWriter.h"
#include "engine/storage/IoError.h"
#include "game/profile/FileUtil.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PlayerInfoKey.h"
#include "game/profile/ProfilePayload.h"
#include "game/profile/SaveFormatError.h"
#include "game/profile/SaveSecret.h"
#include "support/WorldFixture.h"

namespace {

using Section = std::vector<std::pair<std::string, std::string>>;

// Vectors of pairs keep the order of the entries in the file, and duplicates too, which a map
// would hide.
struct Decoded {
    Section profile;
    Section amounts;  // values as text
    Section tiers;
};

// Reads the payload without the help of ProfilePayload, so that a mistake made alike in its writer
// and reader still shows. The layout is the number 1, then three counted sections: text to text
// for the profile, then text to number for amounts and for tiers.
Decoded Decode(const std::vector<std::uint8_t>& bytes) {
    engine::BinaryReader r(bytes);
    Decoded d;
    EXPECT_EQ(r.ReadInt32(), 1);
    for (int n = r.ReadInt32(); n > 0; --n) {
        // The key is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated; two reads in one call could swap key and value.
        std::string k = r.ReadString();
        d.profile.emplace_back(k, r.ReadString());
    }
    for (Section* s : {&d.amounts, &d.tiers})
        for (int n = r.ReadInt32(); n > 0; --n) {
            std::string k = r.ReadString();
            s->emplace_back(k, std::to_string(r.ReadInt32()));
        }
    // Bytes left over would mean that a count is too small or that the writer added something
    // outside the three sections.
    EXPECT_EQ(r.remaining(), 0u);
    return d;
}

// The counterpart of Decode, for payloads the real writer would not produce: unknown keys, values
// out of range, missing sections. Amounts and tiers are given as text and must be numbers, as
// std::stoi throws on anything else.
std::vector<std::uint8_t> Encode(const Section& profile, const Section& amounts = {},
                                 const Section& tiers = {}) {
    engine::BinaryWriter w;
    w.WriteInt32(1);
    w.WriteInt32(int(profile.size()));
    for (const auto& [k, v] : profile) {
        w.WriteString(k);
        w.WriteString(v);
    }
    for (const Section* s : {&amounts, &tiers}) {
        w.WriteInt32(int(s->size()));
        for (const auto& [k, v] : *s) {
            w.WriteString(k);
            w.WriteInt32(std::stoi(v));
        }
    }
    return w.Take();
}

class ProfilePayloadTest : public WorldFixture {
protected:
    // The clock is fixed so that a value taken from it is the same on each run. The base set-up
    // has to be called here because this override takes its place.
    void SetUp() override {
        WorldFixture::SetUp();
        world().clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000));
    }
    PlayerInfo& profile() { return PlayerInfo::Instance(); }
    // Returns the first value stored under the key, or null if the section has none. The pointer
    // leads into the section itself and is good only as long as that section lives unchanged.
    const std::string* Value(const Section& s, const std::string& key) {
        for (const auto& [k, v] : s)
            if (k == key) return &v;
        return nullptr;
    }
};

// Gives the profile's entries values that differ from those of a new profile. A setting added to
// the payload needs a line here too, or the round-trip test reports that it keeps the new
// profile's value.
void FillEveryValue(PlayerInfo& p) {
    using D = engine::DateTime;
    const D date = *D::FromParts(2025, 3, 7, 14, 5, 9);
    p.SetAmountOfCoins(12345);
    p.SetHighestScore(4321);
    // Called between the two scores, so the weekly best takes 4321 while the highest score goes on
    // to 9999. Equal values would hide a mix-up of the two.
    p.SetWeeklyHighestScore();
    p.SetHighestScore(9999);
    p.SetDailyWord("TRAIN");
    p.SetDailyWordUnlockedMask(5);
    p.SetDailyWordExpireTime(date);
    p.SetDailyWordPayedOut(true);
    p.SetDailyLandingPayedOut(true);
    p.SetCurrentCharacter(2);
    // Progress is written only while a mission set is active, so the set is started before
    // progress is recorded in it.
    p.InitCurrentTaskSet(3, 3, true);
    p.SetCurrentTaskProgress(1, 7);
    p.SetAmountOfChestesOpened(4);
    p.SetAmountOfSuperChestesOpened(2);
    p.SetAmountOfMiniChestesOpened(6);
    p.SetHasReceivedFirstMBKey(true);
    p.SetHasReceivedFirstSMBKey(true);
    p.SetTutorialCompleted(true);
    p.topRunData().pending = {{"Ann", 1, 5000, "DK"}};
    p.topRunData().weekString = "202651";
    p.topRunData().bronzeMedals = 1;
    p.topRunData().goldMedals = 2;
    p.topRunData().silverMedals = 3;
    p.topRunData().countryCode = "DK";
    p.topRunData().playerName = "Runner42";
    p.SetHasDoubleCoins(true);
    p.SetNumberOfRunsSinceLastGuideline(3);
    p.SetHasShownHelmetPopup(true);
    p.SetHasShownHelmetCustmoizationPopup(true);
    p.SetHasShownTurboHeadstartIntroductionPopup(true);
    p.SetShouldShowHelmetPopup(true);
    // This flag is true in a new profile, so here it is false that makes the difference.
    p.SetShouldShowDuelsBreadcrumb(false);
    p.SetHasShownTask1Popup(true);
    p.SetShouldShowTask1Popup(true);
    p.SetShouldShowPlayerMenuPopup(true);
    p.SetHasShownPlayerMenuPopup(true);
    p.SetHasShownTask2Popup(true);
    p.SetShouldShowTask2Popup(true);
    p.SetHasShownKeysPopup(true);
    p.CollectSymbol(1, 3);
    p.SetDailyWordInRow(2);
    p.SetDailyLandingInRow(4);
    p.SetDailyWordLastPayoutDayOfYear(40);
    p.SetDailyLandingLastPayoutDayOfYear(41);
    p.SetTaskCompletedSum(11);
    p.MarkHelmetAsSeen(Helmets::HelmType::bouncer);
    p.UnlockHelmet(Helmets::HelmType::glider);
    p.SetCurrentHelmet(Helmets::HelmType::glider);
    p.SetPreviousHelmet(Helmets::HelmType::bouncer);
    p.BreadCrumbShownOnFrontPage();
    p.IncrementUnreportedGames();
    p.AddTransactionToHistory("order-1", "coins-small");
    p.MarkCharacterAsSeen(1);
    p.SetNeverAskForRating(true);
    p.SetLastVersionRated("1.2");
    p.SetAmountOfKeys(77);
    p.SetLastPlayDate("2026-12-24");
    p.UnlockTheme(1, 1);
    p.SetLastSelectedTheme(1, 1);
    p.ThemeSeen(1, 1);
    CelebrationReward r;
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
    r.rewardType = CelebrationRewardType::coins;
    r.amount = 500;
    r.Uid = 42;
    p.AddPendingReward(r);
    p.SetRemoteNotificationsEnabled(false);
    p.SetIsFreshInstall(false);
    p.SetLastEventID(7);
    p.SetLastEventItemID("event-item");
    p.SetLastTimeAnEventHasBeenTried(8);
    p.SetLastTimeAnEventWasStarted(9);
    p.SetLastTimeEventPopupHasBeenForcedShown(10);
    // The dates from here on each lie a different number of days from the base date, so two
    // exchanged fields would not go unnoticed.
    p.SetDailyInterstitialsTimeLeft(date.AddDays(2));
    p.SetLastTimeInterstitialWasSeen(date.AddDays(3));
    p.SetLastTimeInterstitialProviderHasChanged(date.AddDays(4));
    p.SetHourlyInterstitialsTimeLeft(date.AddDays(5));
    p.SetNumberOfInterstitialsPerDay(2);
    p.SetNumberOfInterstitialsPerHour(1);
    p.SetInterstitialProviderListVersion(3);
    p.SetIsSaveMePopupEnabled(true);
    p.SetNumberOfRuns(12);
    p.SetLastCharacterSentToServer(3, 1);
    p.SetLastTimeAVideoForKeysWasSeen(date.AddDays(6));
    p.SetLastTimeAppWasUpdatedOrInstalled(date.AddDays(7));
    p.SetFirstInstallDate(date.AddDays(-100));
    p.stats().Increment(Stat::KeysCollected);
    p.stats().Increment(Stat::PickupPowerup);
    p.collectCoinsDummyData().SetEntries({{0, "Pal", true, 12}});
    p.IncreaseUpgradeAmount(PropType::headstart2000, 4);
    p.IncreaseUpgradeAmount(PropType::scorebooster, 2);
    // No shown-character source is set here, so the step goes to the units digit and gives 100001,
    // the value checked after loading.
    p.IncreasePowerupTier(PropType::coinmagnet);
    p.SetAchievementProgress(40, 3);
}

// Every value of FillEveryValue, and more in each list and map: several entries, names that need
// escaping, numbers at their limits, keys the file cannot name (skipped or written as numbers), text
// long enough for a two-byte length.
void FillRichProfile(PlayerInfo& p) {
    // The plain values come first and are then overwritten or added to. The transaction "order-1",
    // for instance, stays in the history beside the two added below.
    FillEveryValue(p);
    using D = engine::DateTime;
    using H = Helmets::HelmType;
    using T = HelmetThemes::ThemeIdentifier;
    p.SetDailyWord("RAILS,;:\\");
    p.SetHighestScore(2147483647);
    p.SetDailyWordExpireTime(D::MaxValue());
    p.SetLastTimeInterstitialWasSeen(D::MinValue());
    // Written as a subtraction because 9223372036854775808 does not fit a long long, so the
    // smallest value cannot be spelled as a negated literal.
    p.SetLastTimeAnEventHasBeenTried(-9223372036854775807LL - 1);
    p.SetLastEventID(9223372036854775807LL);
    p.InitCurrentTaskSet(5, 3, true);
    p.SetCurrentTaskProgress(0, -4);
    p.SetCurrentTaskProgress(2, 2000000000);
    // The names and country codes contain the separators of the text format and the backslash, and
    // two texts are empty, so both escaping and empty fields end up in the stored bytes.
    p.topRunData().pending = {{"Ann", 1, 5000, "DK"},
                              {"Bo,b;\\x", 2, -3, "S:E"},
                              {"", 3, 2147483647, ""},
                              {"Cleo", 10, 0, "NOSET"}};
    p.topRunData().playerName = "Runner, the ; second";
    for (int c : {0, 4, 12}) p.CollectSymbol(c, 100 + c);
    // H(77) stands for a helmet value without a name.
    for (H h : {H::normal, H::stubby, H::ninja, H::glider, H(77)}) p.MarkHelmetAsSeen(h);
    for (H h : {H::bouncer, H::retro, H::daisy}) p.UnlockHelmet(h);
    p.UnlockTheme(H::normal, T::normalSparkle);
    p.UnlockTheme(H::normal, T::normalGold);
    p.SetHelmetThemeActive(H::normal, 1, true);
    p.UnlockTheme(H::hotrod, T::hotrodChrome);
    p.AddTransactionToHistory("order,2", "coins;big");
    p.AddTransactionToHistory("order-3", "key\\s:10");
    // 99 and -1 lie outside the characters used elsewhere here, and what the writer does with them
    // is part of the stored bytes.
    for (int c : {0, 3, 12, 99, -1}) p.MarkCharacterAsSeen(c);
    // The first element names the pair type, and the bare braces after it take their type from
    // there.
    for (auto [c, i] : {std::pair{0, 1}, {0, 2}, {5, 3}, {12, 1}, {40, 1}}) {
        p.UnlockTheme(c, i);
        p.ThemeSeen(c, i);
    }
    p.ThemeSeen(2, 4);
    p.SetLastSelectedTheme(5, 3);
    p.SetLastSelectedTheme(12, 1);
    p.SetLastSelectedTheme(50, 2);
    CelebrationReward r;
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
    r.rewardType = CelebrationRewardType::specialHelm;
    r.amount = -1;
    r.characterType = 4;
    r.characterThemeIndex = 2;
    r.helmType = H::twinjet;
    r.helmPower = Helmet::HelmAbility::Vanity;
    r.powerupType = PropType::coinmagnet;
    r.Uid = 9223372036854775807LL;
    r.rank = 3;
    r.score = 123456;
    p.AddPendingReward(r);
    // The same object is changed and queued again. It needs a new Uid, since the queue keeps one
    // reward per Uid and would drop the second. As a high score it also belongs at the end of the
    // queue.
    r.CelebrationRewardOrigin = CelebrationRewardOrigin::NewHighScore;
    r.rewardType = CelebrationRewardType::highscore;
    r.Uid = -77;
    p.AddPendingReward(r);
    for (Stat s : {Stat::Diamond, Stat::TopRunRank10, Stat::WordyWeekendChallengesCompleted})
        p.stats().Increment(s);
    p.stats().Set(Stat::ChestesOpened, -5);
    p.stats().Set(Stat::GoldSkull, 2147483647);
    p.collectCoinsDummyData().SetEntries(
        {{0, "Pal", true, 12}, {1, "Sem;i:co\\lon,", false, -2}, {13, "", true, 2147483647}});
    for (PropType t : {PropType::helmet, PropType::headstart500, PropType::chest})
        p.IncreaseUpgradeAmount(t, 3);
    for (PropType t : {PropType::flypack, PropType::supershoes, PropType::letters}) p.IncreasePowerupTier(t);
    // Sets nine achievements, at 0, 5 and so on up to 40, with values from -7 to 39993, so a
    // negative number is among them.
    for (int i = 0; i < 41; i += 5) p.SetAchievementProgress(i, i * 1000 - 7);
}

// Opened in binary mode so that no line-end translation alters a byte. The paths are relative, so
// the tests must run from the directory that contains "tests". A missing file is reported by its
// path and gives an empty result, which then fails the comparison as well.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ProfilePayloadTest, EveryKeyRoundTripsInTableOrderWithValuesOtherThanANewProfiles) {
    // Taken before the profile is filled, because both payloads come from the same shared
    // instance.
    const Decoded fresh = Decode(ProfilePayload::Write(profile()));
    FillEveryValue(profile());
    const std::vector<std::uint8_t> bytes = ProfilePayload::Write(profile());
    const Decoded filled = Decode(bytes);

    ASSERT_EQ(filled.profile.size(), 86u);
    int previous = -1;
    for (const auto& [key, value] : filled.profile) {
        const auto k = ParsePlayerInfoKey(key);
        ASSERT_TRUE(k) << key;
        const std::string* before = Value(fresh.profile, key);
        // FillEveryValue touches no helmet theme, so this entry is exempt from the comparison with
        // a new profile.
        if (key == "HoverboardCustomizationData") continue;
        // An entry that a new profile does not write has nothing to be compared with. That is the
        // mission progress, which accounts for 86 entries here against 85.
        if (before) EXPECT_NE(value, *before) << key << " keeps the new profile's value";
        (void)previous;
    }
    EXPECT_EQ(filled.profile.front().first, "AmountOfCoins");
    EXPECT_EQ(filled.profile.back().first, "AmountOfMiniMysteryBoxesOpened");
    EXPECT_EQ(fresh.profile.size(), 85u) << "no mission progress without a mission set";

    // Starts over from a new profile, so that the values checked below can only come from the
    // payload.
    RestartWorld();
    PlayerInfo& loaded = profile();
    ProfilePayload::Read(bytes, loaded, "test");
    // Writing the loaded profile again must give identical bytes, which covers order, keys and
    // values at once, including the fields that are not checked one by one.
    EXPECT_EQ(ProfilePayload::Write(loaded), bytes);
    EXPECT_EQ(loaded.amountOfCoins(), 12345);
    EXPECT_EQ(loaded.GetPackedTier(PropType::coinmagnet), 100001);
    EXPECT_EQ(loaded.stats()[Stat::KeysCollected], 1);
    ExpectNoErrors();
}

// The stored copies were written by an earlier version of the writer: a change to the writer may
// never change a byte of the file.
TEST_F(ProfilePayloadTest, ARichProfileWritesTheBytesOfTheStoredCopy) {
    FillRichProfile(profile());
    const std::vector<std::uint8_t> payload = ProfilePayload::Write(profile());
    // The container is compared apart from the payload, so a failure shows whether the contents or
    // their wrapping changed. Both must depend on their input alone; a time stamp or random bytes
    // would break the comparison.
    const std::vector<std::uint8_t> container =
        FileUtil::BuildContainer(payload, std::string(SaveSecret::kDefault));
    EXPECT_EQ(payload, FileBytes("tests/game/profile/data/rich-profile.payload"));
    EXPECT_EQ(container, FileBytes("tests/game/profile/data/rich-profile.container"));

    // Buffers kept from one save to the next: what an earlier use left in them never shows.
    engine::BinaryWriter writer, copy;
    // The text buffer and both writers start out with foreign content. The second pass of the loop
    // then begins with the results of the first, as successive saves do.
    std::string room = "left over";
    writer.WriteString("left over");
    copy.WriteString("left over");
    for (int i = 0; i < 2; ++i) {
        ProfilePayload::Write(profile(), writer, room);
        EXPECT_EQ(writer.bytes(), payload);
        FileUtil::BuildContainer(writer.bytes(), std::string(SaveSecret::kDefault), copy);
        EXPECT_EQ(copy.bytes(), container);
    }
}

TEST_F(ProfilePayloadTest, MissingEntriesTakeTheirStandInValues) {
    PlayerInfo& p = profile();
    // The payload holds a single profile entry and two empty sections. The values below come from
    // the reader and can differ from a new profile's: the country code is "CN" instead of "NOSET",
    // and there are 0 helmets instead of 3.
    ProfilePayload::Read(Encode({{"TutorialCompleted", "True"}}), p, "test");
    EXPECT_EQ(p.amountOfKeys(), 5);
    EXPECT_EQ(p.topRunData().countryCode, "CN");
    EXPECT_EQ(p.currentTaskSet(), -1);
    EXPECT_TRUE(p.isSaveMePopupEnabled()) << "follows the tutorial flag";
    EXPECT_TRUE(p.remoteNotificationsEnabled());
    EXPECT_EQ(p.lastTimeInterstitialWasSeen(), engine::DateTime::MinValue());
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), 0) << "an absent stock keeps the map's 0";
    EXPECT_EQ(p.collectCoinsDummyData().entries().size(), 14u);
    // No mission set is active, so there is no progress object at all, as opposed to one filled
    // with zeros.
    EXPECT_FALSE(p.currentTaskProgress());
}

TEST_F(ProfilePayloadTest, ValuesOfOtherVersionsAreSkippedOrBounded) {
    PlayerInfo& p = profile();
    CelebrationReward good;
    good.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
    good.rewardType = CelebrationRewardType::keys;
    good.Uid = 5;
    // One payload mixes good and bad entries to show that a bad one costs only itself. In the
    // helmet list "glider,True" is kept and "warpboard,True" skipped, and of the two rewards only
    // the second is queued. Numbers out of range are replaced: -40 coins become 0 and mission set
    // -7 becomes -1. The name "playerdata.2" is passed in so that log messages can say which
    // source held the entry.
    ProfilePayload::Read(Encode({{"AmountOfCoins", "-40"},
                                 {"amountofkeys", "9"},
                                 {"CurrentCharacter", "99"},
                                 {"CurrentMissionSet", "-7"},
                                 {"CurrentHoverboard", "warpboard"},
                                 {"UnlockedHoverboardTypes", "glider,True,warpboard,True"},
                                 {"Stats", "KeysCollected=3;TimeTravelled=8"},
                                 {"PendingRewards", "Bogus,coins,1,,,,,,,,,;" + good.ToString()},
                                 {"SomeFutureKey", "1"}},
                                {{"HELMET", "4"}, {"rocketpack", "3"}, {"chest", "-2"}}),
                         p, "playerdata.2");
    EXPECT_EQ(p.amountOfCoins(), 0);
    EXPECT_EQ(p.amountOfKeys(), 5) << "a key in another letter case is not the key";
    EXPECT_EQ(p.currentCharacter(), 0);
    EXPECT_EQ(p.currentTaskSet(), -1);
    EXPECT_EQ(p.currentHelmet(), Helmets::HelmType::normal);
    EXPECT_TRUE(p.IsHelmetUnlockFlagSet(Helmets::HelmType::glider));
    EXPECT_EQ(p.stats()[Stat::KeysCollected], 3);
    // An ASSERT, because the next line reads element 0 and must not run on an empty queue.
    ASSERT_EQ(p.pendingRewards().size(), 1u);
    EXPECT_EQ(p.pendingRewards()[0].Uid, 5);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), 4) << "upgrade names match in any letter case";
    EXPECT_EQ(p.GetUpgradeAmount(PropType::chest), 0);
    for (const char* expected : {"playerdata.2: entry CurrentHoverboard, \"warpboard\"",
                                 "playerdata.2: upgrade amount \"rocketpack\" is not a known upgrade",
                                 "Unknown statistic \"TimeTravelled\"", "SomeFutureKey",
                                 "pending reward \"Bogus", "entry CurrentCharacter, \"99\""})
        EXPECT_TRUE(world().log.Contains(expected)) << expected;
}

TEST_F(ProfilePayloadTest, ThePlaceholderListStopsAtABadEntry) {
    // The escaped colon belongs to the name, so entry 0 has four fields and reads as "Pal:s".
    // Entry 1 has only three and ends the parsing, so entry 2 is lost although it is well formed.
    CollectCoinsDummyData list("0:Pal\\:s:True:3;1:Mate:False;2:Bud:False:0");
    ASSERT_EQ(list.entries().size(), 1u);
    EXPECT_EQ(list.entries()[0], (CollectCoinsDummyData::Entry{0, "Pal:s", true, 3}));
    EXPECT_TRUE(world().log.Contains("Unexpected number of parameters: 1:Mate:False. Aborting parsing."));
    EXPECT_EQ(CollectCoinsDummyData(list.ToString()).entries(), list.entries());
    // Empty text gives the 14 built-in entries and not an empty list.
    EXPECT_EQ(CollectCoinsDummyData("").entries().size(), 14u);
}

TEST_F(ProfilePayloadTest, BrokenFormatsFailTheWholeRead) {
    PlayerInfo& p = profile();
    EXPECT_THROW(ProfilePayload::Read(Encode({{"CollectedCharacterTokens", "1,x,3"}}), p, "t"),
                 SaveFormatError);
    // An unknown statistic name is merely skipped, as the test of other versions shows, but a
    // value that is not a number gives up the whole read.
    EXPECT_THROW(ProfilePayload::Read(Encode({{"Stats", "KeysCollected=many"}}), p, "t"), SaveFormatError);
    std::vector<std::uint8_t> truncated = ProfilePayload::Write(p);
    // With half of the bytes gone the reader runs out of data, which surfaces as the engine's
    // IoError. Callers therefore have two exception types to expect from Read.
    truncated.resize(truncated.size() / 2);
    EXPECT_THROW(ProfilePayload::Read(truncated, p, "t"), engine::IoError);
}

}  // namespace
