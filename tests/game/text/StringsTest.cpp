/*
 * Checks the path of a text from language file to look-up: splitting the file into key and value
 * pairs, loading a full set with its error reports, and reading texts by key or by name. The tests
 * share the Strings singleton and judge it by return values and by the world's log, which they
 * clear before counting or searching messages. Loading demands a text for every key except Null,
 * so most cases start from a generated complete file and alter it. The last test pins key numbers
 * and name parsing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/text/LanguageKey.h"
#include "game/text/StringUtility.h"
#include "game/text/Strings.h"
#include "support/WorldFixture.h"

namespace {
// A language file with a text for every key: "[KEY] text of KEY", after the given entries.
std::string CompleteText(const std::string& first = "") {
    std::string text = first + "\n";
    // Null is left out because a text for it makes the load fail.
    for (LanguageKey k : AllLanguageKeys())
        if (k != LanguageKey::Null)
            text += "[" + std::string(ToString(k)) + "] text of " + std::string(ToString(k)) + "\n";
    return text;
}
}  // namespace

class StringsTest : public WorldFixture {};

TEST_F(StringsTest, EntriesAreReadAsTheFileFormatDescribes) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        int next;  // -1: no entry
    };
    // The result is where the next search should start: the following entry's bracket, index 8 in
    // the first row, or the text's length after the last entry. Outer whitespace is trimmed from
    // keys and values, inner lines stay, and an escaped bracket neither opens an entry nor keeps
    // its backslash.
    const Case cases[] = {
        {"[A] one [B] two", "A", "one", 8},
        {"  [ A ]\n  two\n  lines  \n[B] x", "A", "two\n  lines", 24},
        {"[A] last entry  ", "A", "last entry", 16},
        {"[A] a \\[bracket\\] inside [B] b", "A", "a [bracket] inside", 25},
        {"\\[A] escaped open [B] b", "B", "b", 23},
        {"no entry at all", "", "", -1},
        {"[A unclosed", "", "", -1},
        {"[A] value with a stray \\] end", "A", "value with a stray ] end", 29},
    };
    for (const Case& c : cases) {
        std::string key, value;
        const int next = StringUtility::GetNextKeyValuePair(c.text, 0, key, value);
        EXPECT_EQ(next, c.next) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The bracket at index 2 follows a backslash and is skipped, so the one at 4 is found.
    EXPECT_EQ(StringUtility::NonEscapedIndexOf("a\\[b[c", 0, '['), 4);
    EXPECT_EQ(StringUtility::NonEscapedIndexOf("a\\[b", 0, '['), -1);
}

TEST_F(StringsTest, LoadReportsATextForNullAMissingKeyAndAnUnknownKey) {
    Strings& s = Strings::Instance();
    struct Case {
        std::string text;
        bool ok;
        const char* message;
    };
    // An unknown key is only logged and the load still succeeds; a text for NULL or a missing text
    // makes it fail.
    const Case cases[] = {
        {CompleteText("[NULL] must stay empty"), false, "Strings.Load: String set for NULL"},
        {"[PAUSE_UI_RESUME] only one", false, "Strings.Load: String not set for "},
        {CompleteText("[NOT_A_KEY] skipped"), true, "\"NOT_A_KEY\" (line 1) is not a text key"},
    };
    for (const Case& c : cases) {
        world().log.Clear();
        EXPECT_EQ(s.LoadText("case", c.text), c.ok) << c.message;
        EXPECT_TRUE(world().log.Contains(c.message)) << c.message;
    }
}

TEST_F(StringsTest, ValuesKeepInnerLinesAndBracketsAndLookUpsNeverGiveNull) {
    Strings& s = Strings::Instance();
    std::string text = CompleteText();
    // Everything before FRONT_UI_TASKS is cut, so no key that needs a text may come before it, or
    // the load below would fail. The lower-case key shows that case is ignored in files too.
    text = "[pause_ui_resume] Carry\n on\n[INGAME_UI_COUNTDOWN_STARTING] Go \\[now\\]\n" +
           text.substr(text.find("[FRONT_UI_TASKS]"));
    // Drop the generated texts of the two keys given above, so the first entries hold.
    for (const char* k : {"PAUSE_UI_RESUME", "INGAME_UI_COUNTDOWN_STARTING"}) {
        const std::string line = "[" + std::string(k) + "] text of " + k + "\n";
        // If the line were not found, erase would throw, so both keys must still be in the part
        // that was kept.
        text.erase(text.find(line), line.size());
    }
    EXPECT_TRUE(s.LoadText("test", text));
    EXPECT_EQ(s.Get(LanguageKey::PAUSE_UI_RESUME), "Carry\n on");
    EXPECT_EQ(s.Get(LanguageKey::INGAME_UI_COUNTDOWN_STARTING), "Go [now]");
    EXPECT_EQ(s.Get(LanguageKey::GAMEOVER_UI_PLAY), "text of GAMEOVER_UI_PLAY");
    EXPECT_EQ(s.Get("gameover_ui_play"), "text of GAMEOVER_UI_PLAY");
    EXPECT_EQ(s.Get(LanguageKey::Null), "");
    EXPECT_EQ(s.Get(""), "");
    EXPECT_EQ(s.Get("NO_SUCH_KEY"), "");
    // A look-up gives "" both for NULL and for an unknown name; only Exists tells them apart.
    EXPECT_TRUE(s.Exists("NULL"));
    EXPECT_TRUE(s.Exists("pause_ui_resume"));
    EXPECT_FALSE(s.Exists("NO_SUCH_KEY"));

    // A key without a text is "" with one warning, not one per look-up.
    EXPECT_FALSE(s.LoadText("gappy", "[PAUSE_UI_RESUME] x"));
    // The incomplete load logs messages of its own, which must not count towards the look-ups.
    world().log.Clear();
    // This key had a text before, so the failed load replaced the old set instead of keeping it.
    EXPECT_EQ(s.Get(LanguageKey::GAMEOVER_UI_PLAY), "");
    EXPECT_EQ(s.Get(LanguageKey::GAMEOVER_UI_PLAY), "");
    EXPECT_EQ(world().log.Count(engine::Log::Level::Warning), 1);
}

TEST_F(StringsTest, TheDefaultLanguageLoadsOnFirstUseAndReselectingDoesNotReload) {
    Strings& s = Strings::Instance();
    EXPECT_EQ(s.Language(), "");
    EXPECT_EQ(s.Get(LanguageKey::PAUSE_UI_RESUME), "Resume");
    EXPECT_TRUE(world().log.Contains(
        "Strings not loaded. Loading default language. Tried to get string: PAUSE_UI_RESUME"));
    EXPECT_EQ(s.Language(), "english");
    world().log.Clear();
    EXPECT_TRUE(s.SetLanguage("english"));
    // An empty log shows that choosing the current language again returns early.
    EXPECT_EQ(world().log.Entries().size(), 0u);
    EXPECT_FALSE(s.SetLanguage("klingon"));
    EXPECT_TRUE(world().log.Contains("\"Text/klingon_locale\" is missing"));
    // A failed switch leaves no texts behind: neither the English "Resume" nor the default
    // language comes back.
    EXPECT_EQ(s.Get(LanguageKey::PAUSE_UI_RESUME), "");
}

TEST_F(StringsTest, KeysTheDesignNumbersKeepTheirNumbers) {
    EXPECT_EQ(int(LanguageKey::Null), 0);
    EXPECT_EQ(int(LanguageKey::INGAME_UI_COUNTDOWN_STARTING), 14);
    EXPECT_EQ(int(LanguageKey::PAUSE_UI_RESUME), 16);
    EXPECT_EQ(int(LanguageKey::RESUME_BUTTON_HELPER_WAIT), 496);
    EXPECT_EQ(int(LanguageKey::RESUME_BUTTON_HELPER_RESUME), 497);
    EXPECT_EQ(int(LanguageKey::BUNDLES_PACK_1), 792);
    EXPECT_EQ(int(LanguageKey::BUNDLES_PACK_5), 796);
    EXPECT_EQ(ToString(LanguageKey::Null), "NULL");
    EXPECT_EQ(ParseLanguageKey("null"), LanguageKey::Null);
    EXPECT_EQ(ParseLanguageKey("Pause_UI_Resume"), LanguageKey::PAUSE_UI_RESUME);
    // Case is ignored, but the whole name must match; one extra letter gives no key.
    EXPECT_FALSE(ParseLanguageKey("PAUSE_UI_RESUMEX"));
}
