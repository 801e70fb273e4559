/*
 * Tests the two static helmet tables, the helmets with their display order and the themes listed
 * per helmet, by loading small hand-made texts as well as the shipped ones. The tables are
 * singletons, so a load replaces what the look-ups after it see. Most tests pair a result with the
 * message expected in the log, which is why loops over faulty texts clear the log before a case. A
 * wrong structure fails the load, whereas an unknown name in a row's field is logged and the load
 * goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataTable.h"
#include "game/data/HelmetThemes.h"
#include "game/data/Helmets.h"
#include "support/WorldFixture.h"

class HelmetsTest : public WorldFixture {};

namespace {
using Helm = Helmets::HelmType;
using Id = HelmetThemes::ThemeIdentifier;

// A row is itself JSON text stored as a string, so both the name and the row are quoted.
std::string Member(const std::string& name, const std::string& row) {
    return DataTable::Quote(name) + ":" + DataTable::Quote(row);
}
// A theme list member: "helm": "[\"<row>\", ...]".
std::string Themes(const std::string& helm, std::initializer_list<std::string> rows) {
    // The list starts as one bracket, so a size above 1 means a row is already in and a comma is
    // due. Without rows the result is an empty list, which the look-up test uses for retro.
    std::string list = "[";
    for (const std::string& r : rows) list += (list.size() > 1 ? "," : "") + DataTable::Quote(r);
    return Member(helm, list + "]");
}
// The uiOrder values matter: First has to stand before Second in a helmet's list, and the refusal
// test swaps these two rows to break that rule.
const std::string kFirst =
    R"({"uiOrder":"First","power":"Vanity","identifier":"skaterStreet","powerName":"HELMET_POWER_VANITY"})";
const std::string kSecond =
    R"({"uiOrder":"Second","power":"Speed","identifier":"skaterPro","powerName":"HELMET_POWER_SPEED"})";
}  // namespace

// The comparison is on the text itself, so the order of the fields and their spelling must survive
// as well as the values. A field added to a row type has to be written in the place where the
// shipped tables have it.
TEST_F(HelmetsTest, RowsAndTablesSurviveAWriteAndAReadUnchanged) {
    const std::string helm =
        R"({"name":"HELMET_BOUNCER","helmModelName":"Prefabs/Powerups/Helmets/Jumper",)"
        R"("price":1500,"unlockType":"hiddenUntillUnlocked","description":"HELMET_BOUNCER_DESCRIPTION"})";
    EXPECT_EQ(Helmets::Helm::ToJson(Helmets::Helm::Parse(helm)), helm);
    const std::string theme =
        R"({"price":20,"unlockType":"keys","buttonBgColor":"1,2,3,4","buttonIconColor":"255,255,255,0",)"
        R"("powerName":"HELMET_POWER_HIGH_SPEED","uiOrder":"Second","power":"HighSpeed",)"
        R"("identifier":"hotrodChrome","iconName":"icon_theme_hotrodChrome"})";
    EXPECT_EQ(HelmetThemes::HelmetTheme::ToJson(HelmetThemes::HelmetTheme::Parse(theme)), theme);

    Helmets& helmets = Helmets::Instance();
    ASSERT_TRUE(helmets.Load());
    EXPECT_EQ(helmets.ToText(), *world().resources.LoadText("Text/Helm"));
    EXPECT_EQ(helmets.OrderToText(), *world().resources.LoadText("Text/HelmOrder"));
    HelmetThemes& themes = HelmetThemes::Instance();
    ASSERT_TRUE(themes.Load());
    EXPECT_EQ(themes.ToText(), *world().resources.LoadText("Text/HelmetThemes"));
    ExpectNoErrors();
}

TEST_F(HelmetsTest, TheHelmetTablesReportFaultsWithTheirMessages) {
    const std::string order = R"(["normal"])";
    const std::string row = R"({"price":5})";
    // `rowsKept` is what a failed load leaves in the table, since it is not emptied on failure. An
    // unknown second helmet leaves the first row in, a repeated helmet leaves none, and a fault in
    // the order text comes after the helmets were read, so their one row stays.
    struct Case {
        std::string helms;
        std::string order;
        const char* message;
        int rowsKept;
    };
    const Case cases[] = {
        {"{" + Member("Normal", row) + "}", order, "Normal is not a membor of HelmType!", 0},
        {"{" + Member("normal", row) + "," + Member("normal", row) + "}", order, "normal has exist!", 0},
        {"{" + Member("normal", row) + "," + Member("sofa", row) + "}", order,
         "sofa is not a membor of HelmType!", 1},
        {"{}", order, "holds no helmets", 0},
        {"{" + Member("normal", row) + "}", R"(["normal","normal"])", "Text/HelmOrder: normal has exist!", 1},
        {"{" + Member("normal", row) + "}", R"(["normal","sofa"])", "sofa is not a membor of HelmType!", 1},
        {"{" + Member("normal", row) + "}", "[]", "is not a list of helmets", 1},
    };
    for (const Case& c : cases) {
        // Without this, a message from an earlier case could satisfy the check; the sofa message,
        // for one, is expected twice.
        world().log.Clear();
        Helmets& helmets = Helmets::Instance();
        EXPECT_FALSE(helmets.LoadText(c.helms, c.order)) << c.message;
        EXPECT_TRUE(world().log.Contains(c.message)) << c.message;
        EXPECT_EQ(int(helmets.helmData.size()), c.rowsKept) << c.message;
    }
    // Unknown names inside a row are logged and leave the field 0; the load goes on.
    world().log.Clear();
    Helmets& helmets = Helmets::Instance();
    // Three of the four fields are wrong and the last is right. The model name "m" must still
    // arrive, which shows that one bad field does not stop the reading of the others.
    ASSERT_TRUE(helmets.LoadText(
        "{" +
            Member("stubby", R"({"name":"NO_KEY","unlockType":"Coins","price":"ten","helmModelName":"m"})") +
            "}",
        R"(["stubby"])"));
    const Helmets::Helm& stubby = helmets.helmData.at(Helm::stubby);
    EXPECT_EQ(stubby.name, LanguageKey::Null);
    EXPECT_EQ(stubby.unlockType, Helmets::UnlockType::alwaysUnlocked);
    EXPECT_EQ(stubby.price, 0);
    EXPECT_EQ(stubby.helmModelName, "m");
    EXPECT_TRUE(world().log.Contains("NO_KEY is not one of StringID!"));
    EXPECT_TRUE(world().log.Contains("Coins is not one of UnlockType!"));
    EXPECT_TRUE(world().log.Contains("Text/Helm entry \"stubby\": \"price\" is not a whole number"));
}

TEST_F(HelmetsTest, ThemeLookUpsBySlotAndByAbility) {
    HelmetThemes& themes = HelmetThemes::Instance();
    ASSERT_TRUE(themes.LoadText("{" + Themes("skater", {kFirst, kSecond}) + "," + Themes("retro", {}) + "}"));
    // The two look-ups count differently. GetThemeIdentifier counts slots from 0, so slot 1 is
    // skaterPro; GetTheme reaches the same theme with 2. Past the end the first gives `none`, and
    // the second gives a null pointer and logs it.
    EXPECT_EQ(themes.GetThemeIdentifier(Helm::skater, 0), Id::skaterStreet);
    EXPECT_EQ(themes.GetThemeIdentifier(Helm::skater, 1), Id::skaterPro);
    EXPECT_EQ(themes.GetThemeIdentifier(Helm::skater, 2), Id::none);
    EXPECT_EQ(themes.GetThemeIdentifier(Helm::ninja, 0), Id::none);
    EXPECT_EQ(themes.GetThemeIdentifier(Helm::skater, -1), Id::none);
    EXPECT_TRUE(world().log.Contains("Theme index is smaller than 0"));
    EXPECT_EQ(themes.GetTheme(Helm::skater, 2)->identifier, Id::skaterPro);
    EXPECT_EQ(themes.GetTheme(Helm::skater, 3), nullptr);
    EXPECT_TRUE(world().log.Contains("Helmet skater has no theme 3"));
    // Retro is in the table with an empty list and still counts as having themes; ninja is not in
    // the table at all.
    EXPECT_TRUE(themes.DoesHelmHaveThemes(Helm::retro));
    EXPECT_FALSE(themes.DoesHelmHaveThemes(Helm::ninja));

    // The row holds the key HELMET_POWER_SPEED, and the look-up returns the text for it. An
    // ability that no theme of the helmet has and a helmet without an entry both give an empty
    // string, told apart by their messages.
    EXPECT_EQ(themes.GetHelmPowerName(Helm::skater, Helmet::HelmAbility::Speed), "Speed Boost");
    EXPECT_EQ(themes.GetHelmPowerName(Helm::skater, Helmet::HelmAbility::Glider), "");
    EXPECT_TRUE(world().log.Contains("No helm theme of type skater not found. Returning empty string."));
    EXPECT_EQ(themes.GetHelmPowerName(Helm::ninja, Helmet::HelmAbility::Speed), "");
    EXPECT_TRUE(world().log.Contains("No helm themes exist for helm type: ninja. Returning empty string."));
}

TEST_F(HelmetsTest, TheThemeTableRefusesBadHelmetsColoursAndSlotOrder) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Helmet names are matched with their case here, so "Skater" is refused. The colour part 300
    // is above 255, the largest byte. Listing Second before First breaks the slot order, and so
    // does listing First twice.
    const Case cases[] = {
        {"{" + Themes("Skater", {kFirst}) + "}", "Skater is not a elemet of Helmets.HelmType!"},
        {"{" + Themes("skater", {R"({"buttonBgColor":"1,2,300,4"})"}) + "}", "has a part that is not a byte"},
        {"{" + Themes("skater", {kSecond, kFirst}) + "}", "a helmet lists its First theme, then its Second"},
        {"{" + Themes("skater", {kFirst, kFirst}) + "}", "a helmet lists its First theme, then its Second"},
        {"{}", "hold no helmets"},
    };
    for (const Case& c : cases) {
        world().log.Clear();
        EXPECT_FALSE(HelmetThemes::Instance().LoadText(c.text)) << c.message;
        EXPECT_TRUE(world().log.Contains(c.message)) << c.message;
    }
    world().log.Clear();
    // Unknown names for the unlock type and the ability are only logged, so this load must succeed
    // where the cases above fail.
    ASSERT_TRUE(HelmetThemes::Instance().LoadText(
        "{" + Themes("skater", {R"({"unlockType":"Keys","power":"Flying","uiOrder":"First"})"}) + "}"));
    EXPECT_TRUE(world().log.Contains("Keys is not a elemet of Helmets.UnlockType"));
    EXPECT_TRUE(world().log.Contains("Flying is not a elemet of Helmet.HelmAbility"));

    struct Colour {
        const char* text;
        Color32 colour;
    };
    // Anything but four parts gives the default colour without an error. Four parts of which one
    // is not a number throw instead, as the last check shows.
    const Colour colours[] = {{"1,2,3,4", {1, 2, 3, 4}}, {"1,2,3", {}}, {"1,2,3,4,5", {}}, {"", {}}};
    for (const Colour& c : colours) EXPECT_EQ(HelmetThemes::ParseColour(c.text), c.colour) << c.text;
    EXPECT_THROW(HelmetThemes::ParseColour("1,x,3,4"), DataTable::Error);
}
