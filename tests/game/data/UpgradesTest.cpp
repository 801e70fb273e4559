/*
 * Checks how upgrade rows are read from text, refused, written back and asked for a title. The
 * table is a JSON object whose values are strings, each holding the JSON text of one row, so test
 * rows are quoted before they go in. Whole tables go through the shared Upgrades instance, which
 * returns false and logs the reason on bad input, while Upgrade::Parse and Upgrade::ToJson handle
 * a single row. The title test fills a row by hand and then changes the texts in the shared
 * Strings instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataTable.h"
#include "game/data/Upgrade.h"
#include "game/data/Upgrades.h"
#include "game/text/Strings.h"
#include "support/WorldFixture.h"

class UpgradesTest : public WorldFixture {};

namespace {
// Both parts are quoted, so the row's own quotation marks are escaped and it stays text inside the
// table: key gem with row {} gives {"gem":"{}"}.
std::string Table(const std::string& key, const std::string& row) {
    return "{" + DataTable::Quote(key) + ":" + DataTable::Quote(row) + "}";
}
}  // namespace

TEST_F(UpgradesTest, EachTableConventionAcceptsItsFormAndRefusesTheOthers) {
    struct Case {
        std::string table;
        bool accepted;
        const char* message;  // part of the error when refused
    };
    // The number cases sit right at the 32-bit edges: 2147483647 and -2147483648 load, 2147483648
    // does not. Decimals must be quoted text with a point, whole numbers must be bare and without
    // a fraction, so 6 passes and 6.0 fails.
    const Case cases[] = {
        {Table("flypack", R"({"speed":"1.5"})"), true, ""},
        {Table("flypack", R"({"speed":1.5})"), false, "\"speed\" is not a decimal written as text"},
        {Table("flypack", R"({"speed":"1,5"})"), false, "bad decimal \"1,5\""},
        {Table("flypack", R"({"numberOfTiers":6})"), true, ""},
        {Table("flypack", R"({"numberOfTiers":6.0})"), false, "\"numberOfTiers\" is not a whole number"},
        {Table("flypack", R"({"numberOfTiers":2147483647})"), true, ""},
        {Table("flypack", R"({"numberOfTiers":-2147483648})"), true, ""},
        {Table("flypack", R"({"numberOfTiers":2147483648})"), false,
         "\"numberOfTiers\" does not fit 32 bits"},
        {Table("flypack", R"({"weight":18446744073709551615})"), false, "\"weight\" does not fit 32 bits"},
        {Table("flypack", R"({"pricesRaw":"1-2-x"})"), false, "bad whole number \"x\""},
        {Table("flypack", R"({"pricesRaw":"1-2-99999999999"})"), false, "bad whole number"},
        {Table("Flypack", R"({})"), false, "unknown PropType \"Flypack\""},
        {Table("flypack", "not json"), false, "row \"flypack\": the row is not a JSON object"},
        {Table("flypack", R"(["a list"])"), false, "the row is not a JSON object"},
        {R"({"flypack":{"speed":"1"}})", false, "the row is not a string holding JSON text"},
        {Table("flypack", R"({"name":"UPGRADES_JETPACK"})"), true, ""},
        {Table("flypack", R"({"name":"upgrades_jetpack"})"), false, "\"upgrades_jetpack\" is not a text key"},
        {Table("flypack", R"({"speed":"1","speed":"2"})"), false, "the member \"speed\" is given twice"},
        {"{" + DataTable::Quote("gem") + ":\"{}\"," + DataTable::Quote("gem") + ":\"{}\"}", false,
         "the member \"gem\" is given twice"},
        {"[]", false, "the table is not a JSON object"},
        {"{", false, "not JSON"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the checks below.
        world().log.Clear();
        EXPECT_EQ(Upgrades::Instance().LoadText(c.table), c.accepted) << c.table;
        if (!c.accepted) {
            EXPECT_TRUE(world().log.Contains(c.message)) << c.table << " -> " << c.message;
            EXPECT_TRUE(world().log.Contains("Text/Upgrades")) << c.table;
        }
    }
}

TEST_F(UpgradesTest, AFullRowAndTheShippedTableSurviveAWriteAndARead) {
    const std::string row =
        R"({"name":"UPGRADES_JETPACK","nameTwoLines":"NULL","description":"UPGRADES_JETPACK_DESCRIPTION",)"
        R"("mysteryBoxDescription":"UPGRADES_MYSTERY_BOX","numberOfTiers":6,"durations":"10-12.5-15-20-25-30",)"
        R"("speed":"1.5","landSpeed":"0.25","spawnProbability":10,"minimumMeters":600,"coinmagnetRange":60,)"
        R"("pricesRaw":"500-1000-2000-4000-8000-16000","levelPriceMultiplyer":50,"iconName":"icon_jetpack","weight":3})";
    // The comparison is on the exact text, so the members above must stand in the order ToJson
    // writes them and the decimals must keep their spelling.
    EXPECT_EQ(Upgrade::ToJson(Upgrade::Parse(row)), row);
    // An empty list text leaves the list unset instead of failing, and a price asked of such a row
    // comes back as -1.
    const Upgrade empty = Upgrade::Parse(R"({"durations":"","pricesRaw":""})");
    EXPECT_FALSE(empty.durations);
    EXPECT_FALSE(empty.pricesRaw);
    EXPECT_EQ(empty.getPrice(0, 0, 0), -1);

    Upgrades& upgrades = Upgrades::Instance();
    ASSERT_TRUE(upgrades.LoadFile());
    EXPECT_EQ(upgrades.ToText(), *world().resources.LoadText("Text/Upgrades"));
}

TEST_F(UpgradesTest, TheTitlePrefersTheTwoLineTitleOnlyWhenItHasText) {
    Upgrade row;
    row.name = LanguageKey::UPGRADES_JETPACK;
    EXPECT_EQ(row.GetName(), LanguageKey::UPGRADES_JETPACK);  // no two-line title
    row.nameTwoLines = LanguageKey::UPGRADES_COIN_MAGNET;
    EXPECT_EQ(row.GetName(), LanguageKey::UPGRADES_COIN_MAGNET);
    // A language whose two-line title is empty.
    std::string text = "[UPGRADES_COIN_MAGNET]\n";
    // Each other key gets the text x, so the coin magnet title is the one real key without text.
    // The name then falls back to the row's plain name although nameTwoLines is still set.
    for (LanguageKey k : AllLanguageKeys())
        if (k != LanguageKey::Null && k != LanguageKey::UPGRADES_COIN_MAGNET)
            text += "[" + std::string(ToString(k)) + "] x\n";
    ASSERT_TRUE(Strings::Instance().LoadText("test", text));
    EXPECT_EQ(row.GetName(), LanguageKey::UPGRADES_JETPACK);
}
