/*
 * Checks how the character and outfit tables are read, refused, written back and looked up. A
 * table is a JSON object in which each member holds its content as JSON inside a string, so the
 * texts here are quoted more than once. Most tests load into the shared Characters and
 * CharacterThemes instances. A refused text makes LoadText return false and logs the table's path,
 * and the log is cleared before each bad text so that an earlier message cannot satisfy the check.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/CharacterTheme.h"
#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"
#include "game/data/DataTable.h"
#include "support/WorldFixture.h"

class CharactersTest : public WorldFixture {};

namespace {
using Type = Characters::CharacterType;

// A table member holding a row: "name": "<the row's JSON as a string>".
std::string Member(const std::string& name, const std::string& row) {
    // Quoting the row escapes its own quotes: the row {"order":0} under dash becomes
    // "dash":"{\"order\":0}".
    return DataTable::Quote(name) + ":" + DataTable::Quote(row);
}

// The members stand in the order ToJson writes them, without spaces, because the round trip is
// compared character by character. The row must also end in the order's single digit and the
// brace, as a case below cuts off those two characters to put in another order.
const std::string kMira =
    R"({"name":"CHARACTER_MIRA","modelName":"mira","Price":1000,"unlockType":"coins",)"
    R"("symbolName":"s","symbolSprite2dName":"s2","taskTargetKey":"HaveMira","order":1})";
// Price and several other members are left out, which a row may do.
const std::string kDash = R"({"name":"CHARACTER_DASH","modelName":"dash","unlockType":"free","order":0})";
}  // namespace

TEST_F(CharactersTest, RowsAndTablesSurviveAWriteAndAReadUnchanged) {
    const auto row = Characters::Model::Parse(kMira);
    ASSERT_TRUE(row);
    EXPECT_EQ(Characters::Model::ToJson(&*row), kMira);
    EXPECT_EQ(row->taskTargetKey, TaskTarget::HaveMira);
    EXPECT_EQ(Characters::Model::ToJson(nullptr), "");

    // The escaped quotes in the description have to be undone on reading and put back on writing
    // for the texts to match.
    const std::string outfit =
        R"({"price":2500,"unlockType":"keys","buttonBgColor":"1,2,3,255","buttonIconColor":"0,0,0,0",)"
        R"("isNewInThisUpdate":true,"unlockDescription":"CHARACTER_THEME_UNLOCK_CHARACTER_FIRST",)"
        R"("title":"CHARACTER_THEME_MIRA_NEON","description":"Glows \"bright\"","uiPriority":2})";
    EXPECT_EQ(CharacterTheme::ToJson(CharacterTheme::Parse(outfit)), outfit);

    Characters& characters = Characters::Instance();
    ASSERT_TRUE(characters.LoadFile());
    // What was written is loaded and written again, so a member lost or changed on the way would
    // show.
    const std::string written = *characters.ToText();
    ASSERT_TRUE(characters.LoadText(written));
    EXPECT_EQ(*characters.ToText(), written);
    // The resource itself must be in exactly the form the writer gives. A change of spacing or
    // member order in it fails here, even if it still loads.
    EXPECT_EQ(written, *world().resources.LoadText("Characters/data"));

    CharacterThemes& themes = CharacterThemes::Instance();
    ASSERT_TRUE(themes.LoadFile());
    EXPECT_EQ(themes.ToText(), *world().resources.LoadText("Text/CharacterThemes"));
}

TEST_F(CharactersTest, TheCharacterTableRefusesWhatItCannotUse) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Member names must match a character exactly, so "Dash" and "none" are both refused.
    // 2147483648 is one more than a signed 32-bit number can hold, and 6.0 is refused for how it
    // is written, though its value is whole. The allowed order runs from 0 to one less than the
    // number of rows: 0..1 for two rows, 0..0 for one.
    const Case cases[] = {
        {"{", "could not be read"},
        {"{}", "holds no characters"},
        {"[]", "holds no characters"},
        {"{" + Member("Dash", kDash) + "}", "entry \"Dash\": is not a character"},
        {"{" + Member("none", kDash) + "}", "entry \"none\": is not a character"},
        {R"({"dash":{"order":0}})", "entry \"dash\": the row is not a string"},
        {"{" + Member("dash", "{}") + "}", "entry \"dash\": has an empty row"},
        {"{" + Member("dash", R"({"unlockType":"Free"})") + "}",
         "\"unlockType\": \"Free\" is not a known name"},
        {"{" + Member("dash", R"({"name":"NO_SUCH_TEXT"})") + "}", "\"NO_SUCH_TEXT\" is not a text key"},
        {"{" + Member("dash", R"({"Price":2147483648})") + "}", "\"Price\" does not fit 32 bits"},
        {"{" + Member("dash", R"({"Price":6.0})") + "}", "\"Price\" is not a whole number"},
        {"{" + Member("dash", R"({"order":0,"order":1})") + "}", "the member \"order\" is given twice"},
        {"{" + Member("dash", kDash) + "," + Member("dash", kDash) + "}",
         "the member \"dash\" is given twice"},
        {"{" + Member("dash", kDash) + "," + Member("mira", kMira.substr(0, kMira.size() - 2) + "2}") + "}",
         "entry \"mira\": \"order\" 2 is outside 0..1"},
        {"{" + Member("dash", R"({"order":-1})") + "}", "\"order\" -1 is outside 0..0"},
    };
    for (const Case& c : cases) {
        world().log.Clear();
        EXPECT_FALSE(Characters::Instance().LoadText(c.text)) << c.text;
        EXPECT_TRUE(world().log.Contains(c.message)) << c.text << " -> " << c.message;
        // The path is named even though the text was passed in directly and not read from the
        // file.
        EXPECT_TRUE(world().log.Contains("Characters/data")) << c.text;
    }
}

TEST_F(CharactersTest, TwoRowsWithOneOrderLeaveThePlaceholderInTheOtherPlace) {
    Characters& characters = Characters::Instance();
    const std::string zara = R"({"name":"CHARACTER_ZARA","order":1})";
    const std::string kai = R"({"name":"CHARACTER_KAI","order":1})";
    // A repeated order is logged but does not refuse the table, unlike an order out of range.
    ASSERT_TRUE(characters.LoadText("{" + Member("zara", zara) + "," + Member("kai", kai) + "}"));
    // Both rows ask for place 1 and the later one, kai, keeps it. No row asks for place 0, so the
    // placeholder dash stays there, although the table has no row for dash.
    EXPECT_EQ(characters.characterOrder, (std::vector<Type>{Type::dash, Type::kai}));
    EXPECT_TRUE(world().log.Contains("\"order\" 1 is taken twice"));
    // A separate instance that has loaded nothing, so the shared table has no part in the result.
    Characters empty;
    EXPECT_FALSE(empty.ToText());  // nothing to write
}

TEST_F(CharactersTest, OutfitListsAndOutfitLookUps) {
    CharacterThemes& themes = CharacterThemes::Instance();
    // Three layers: an outfit as JSON in a string, the list holding that string, and the list
    // quoted again as the member's value.
    const std::string one = DataTable::Quote(R"(["{\"price\":5}"])");
    // Content that is JSON but not a list, as for tomo, gives an empty list instead of a refusal.
    // That differs from kai, who has no member at all and gets nullptr.
    ASSERT_TRUE(themes.LoadText(R"({"mira":)" + one + R"(,"tomo":"{\"not\":\"a list\"}"})"));
    // Outfits are numbered from 1. With one outfit loaded, 1 finds it, and 0, 2 and -1 give
    // nullptr.
    EXPECT_EQ(themes.GetThemeForCharacter(Type::mira, 1)->price, 5);
    EXPECT_EQ(themes.GetThemeForCharacter(Type::mira, 0), nullptr);
    EXPECT_EQ(themes.GetThemeForCharacter(Type::mira, 2), nullptr);
    EXPECT_EQ(themes.GetThemeForCharacter(Type::mira, -1), nullptr);
    ASSERT_NE(themes.TryGetCustomThemesForChar(Type::tomo), nullptr);
    EXPECT_TRUE(themes.TryGetCustomThemesForChar(Type::tomo)->empty());
    EXPECT_EQ(themes.TryGetCustomThemesForChar(Type::kai), nullptr);

    // In order: a name that is no character, an outfit with an empty row, an outfit that is not
    // quoted as a string, and a table that is a list instead of an object.
    for (const char* bad :
         {R"({"Mira":"[]"})", R"({"mira":["{}"]})", R"({"mira":"[{\"price\":5}]"})", "[]"}) {
        world().log.Clear();
        EXPECT_FALSE(themes.LoadText(bad)) << bad;
        EXPECT_TRUE(world().log.Contains("Text/CharacterThemes")) << bad;
    }
}

TEST_F(CharactersTest, OutfitColoursReadLeniently) {
    struct Case {
        const char* text;
        Color32 colour;
    };
    // A part that is no number or lies outside 0..255 becomes 0 and the others are kept, so
    // "256,-1,7,255" gives 0, 0, 7, 255. With fewer than four parts the whole colour is zero, and
    // a fifth part is ignored.
    const Case cases[] = {
        {"10,20,30,40", {10, 20, 30, 40}}, {"10,x,30,40", {10, 0, 30, 40}},  {"10,20,30", {0, 0, 0, 0}},
        {"1,2,3,4,5", {1, 2, 3, 4}},       {"256,-1,7,255", {0, 0, 7, 255}}, {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterTheme::StringToColor32(c.text), c.colour) << c.text;
    // Writes the four parts in the order they are read, without spaces, so the text can be read
    // back.
    EXPECT_EQ(CharacterTheme::Color32ToString({255, 0, 9, 128}), "255,0,9,128");
}
