/*
 * Pins how Globals turns values into text and back, and what happens to text it cannot read.
 * Single numbers, flags and dates fall back to a default given by the caller, while an enum name
 * or a plain list with a bad item throws SaveFormatError. Maps keyed by an enum take a third way:
 * the bad item is left out and the rest is kept. The last two tests cover text that contains the
 * separators themselves and the forms that append to an existing string. The tests share no state,
 * as the values they work on are local.
 */
#include <gtest/gtest.h>

#include "game/profile/Globals.h"

using engine::DateTime;

TEST(GlobalsTest, SingleValuesFallBackToTheDefault) {
    struct IntCase {
        const char* text;
        int expected;
    };
    // No readable text in this table has the value -1, so a result of -1 can only be the default.
    // 2147483648 is one past the largest int and falls back instead of wrapping, while -2147483648
    // still fits.
    const IntCase ints[] = {{"42", 42},    {"-7", -7},         {" 12 ", 12},
                            {"+5", 5},     {"", -1},           {"1.5", -1},
                            {"abc", -1},   {"2147483648", -1}, {"-2147483648", INT32_MIN},
                            {"12abc", -1}, {"+-3", -1}};
    for (const auto& c : ints) EXPECT_EQ(Globals::StringToInt(c.text, -1), c.expected) << c.text;
    EXPECT_EQ(Globals::StringToLong("9223372036854775807", 0), INT64_MAX);
    EXPECT_EQ(Globals::StringToLong("x", 3), 3);

    struct BoolCase {
        const char* text;
        bool fromTrue, fromFalse;  // the result with default true, with default false
    };
    // Each text is read with both defaults. Where the two results agree the text was understood,
    // and where they differ the default came through, as for "1", which does not count as true.
    const BoolCase bools[] = {{"True", true, true},      {"false", false, false},  {"TRUE", true, true},
                              {" False ", false, false}, {"garbage", true, false}, {"", true, false},
                              {"1", true, false}};
    for (const auto& c : bools) {
        EXPECT_EQ(Globals::StringToBool(c.text, true), c.fromTrue) << c.text;
        EXPECT_EQ(Globals::StringToBool(c.text, false), c.fromFalse) << c.text;
    }
    EXPECT_EQ(Globals::BoolToString(true), "True");
    EXPECT_EQ(Globals::BoolToString(false), "False");

    const DateTime fallback = *DateTime::FromParts(2020, 1, 1);
    // These dates carry no fraction of a second, so the comparison asks nothing of the text beyond
    // whole seconds.
    for (const DateTime t :
         {DateTime(), *DateTime::FromParts(2016, 3, 7, 14, 5, 9), DateTime::MaxValue().Date()})
        EXPECT_EQ(Globals::StringToDateTime(Globals::DateTimeToString(t), fallback), t);
    EXPECT_EQ(Globals::StringToDateTime("not a date", fallback), fallback);
}

TEST(GlobalsTest, EnumsAreReadByExactName) {
    EXPECT_EQ(Globals::EnumToString(PropType::doubleMultiplier), "doubleMultiplier");
    EXPECT_EQ(Globals::StringToEnum<PropType>("doubleMultiplier"), PropType::doubleMultiplier);
    EXPECT_THROW(Globals::StringToEnum<PropType>("doublemultiplier"), SaveFormatError);
    EXPECT_THROW(Globals::StringToEnum<PropType>(""), SaveFormatError);
    // A value without an enumerator is written as its number and does not throw, so writing is
    // more lenient than reading.
    EXPECT_EQ(Globals::EnumToString(static_cast<PropType>(99)), "99");
}

TEST(GlobalsTest, Lists) {
    const std::vector<int> ints = {3, -1, 0, 2147483647};
    EXPECT_EQ(Globals::convertAllIntToString(ints), "3,-1,0,2147483647");
    EXPECT_EQ(Globals::convertAllStringToInt("3,-1,0,2147483647"), ints);
    EXPECT_TRUE(Globals::convertAllStringToInt("").empty());
    EXPECT_EQ(Globals::convertAllStringToInt("7"), std::vector<int>{7});
    EXPECT_THROW(Globals::convertAllStringToInt("1,x,3"), SaveFormatError);
    // An empty item between two commas is an error, although wholly empty text is a valid empty
    // list.
    EXPECT_THROW(Globals::convertAllStringToInt("1,,3"), SaveFormatError);
    const std::vector<bool> flags = {true, false, true};
    EXPECT_EQ(Globals::convertAllBoolToString(flags), "True,False,True");
    EXPECT_EQ(Globals::convertAllStringToBool("True,false,TRUE"), flags);
    EXPECT_THROW(Globals::convertAllStringToBool("True,maybe"), SaveFormatError);
}

TEST(GlobalsTest, EnumMapsRoundTripAndSkipBadItems) {
    const std::map<PropType, bool> flags = {{PropType::helmet, true}, {PropType::chest, false}};
    const std::string flagText = Globals::convertEnumBoolDictionaryToString(flags);
    EXPECT_EQ(flagText, "helmet,True,chest,False");
    EXPECT_EQ(Globals::convertStringToEnumBoolDictionary<PropType>(flagText), flags);

    struct Case {
        const char* text;
        std::map<PropType, bool> expected;
    };
    // Items are taken in pairs, and a skipped pair uses up both its name and its flag. In the last
    // case "nothing,True" is dropped and "helmet,False" is still read as a pair.
    const Case cases[] = {
        {"", {}},
        {"helmet,True,Chest,False", {{PropType::helmet, true}}},     // case differs: skipped
        {"helmet,maybe,chest,true", {{PropType::chest, true}}},      // bad flag: skipped
        {"helmet,True,chest", {{PropType::helmet, true}}},           // odd item ignored
        {"nothing,True,helmet,False", {{PropType::helmet, false}}},  // unknown name skipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Globals::convertStringToEnumBoolDictionary<PropType>(c.text), c.expected) << c.text;

    const std::map<PropType, int> amounts = {{PropType::helmet, 3}, {PropType::scorebooster, -2}};
    EXPECT_EQ(Globals::convertEnumIntDictionaryToString(amounts), "helmet,3,scorebooster,-2");
    EXPECT_EQ(Globals::convertStringToEnumIntDictionary<PropType>("helmet,3,scorebooster,-2"), amounts);
    EXPECT_EQ(Globals::convertStringToEnumIntDictionary<PropType>("helmet,x,chest,4"),
              (std::map<PropType, int>{{PropType::chest, 4}}));

    const std::map<PropType, std::vector<int>> lists = {{PropType::helmet, {0, 2}}, {PropType::chest, {}}};
    const std::string listText = Globals::convertEnumIntArrayDictionaryToString(lists);
    EXPECT_EQ(listText, "helmet-0,2;chest-");
    EXPECT_EQ(Globals::convertStringToEnumIntArrayDictionary<PropType>(listText), lists);
    // A bad number inside a list reads as 0 here, so "1,x" gives {1, 0}, where
    // convertAllStringToInt would throw. Empty parts are passed over, and "chest" without its dash
    // is dropped, unlike "chest-" above, which is an empty list.
    EXPECT_EQ(Globals::convertStringToEnumIntArrayDictionary<PropType>(";helmet-1,x;bad-1;chest;gem-1-2;"),
              (std::map<PropType, std::vector<int>>{{PropType::helmet, {1, 0}}}));
}

TEST(GlobalsTest, TextMapEscapesItsSeparators) {
    // Without escaping, the comma in "order,1;x" would split the key and shift the pairs after it.
    // The empty key must survive as well.
    const std::map<std::string, std::string> history = {
        {"order,1;x", "item:a"}, {"back\\slash", "plain"}, {"", "empty key"}};
    const std::string text = Globals::convertStringStringDictionaryToString(history);
    EXPECT_EQ(Globals::convertStringToStringStringDictionary(text), history);
    EXPECT_EQ(Globals::convertStringStringDictionaryToString({{"GPA.1", "coins_1"}}), "GPA.1,coins_1");
    // A key left without a value at the end, here "c", is dropped.
    EXPECT_EQ(Globals::convertStringToStringStringDictionary("a,1,b,2,c"),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(Globals::convertStringToStringStringDictionary("").empty());
}

TEST(GlobalsTest, AppendingFormsAddTheSameTextAfterWhatIsThere) {
    // Dates: the engine's invariant text, for the calendar's ends, leap days and every field's width.
    for (const DateTime t :
         {DateTime(), DateTime::MaxValue(), *DateTime::FromParts(2024, 2, 29, 23, 59, 58),
          *DateTime::FromParts(999, 10, 1, 9, 0, 7), *DateTime::FromParts(2026, 12, 25, 0, 0, 0)}) {
        // The leading "x" shows that the call adds to the string and does not replace it.
        std::string out = "x";
        Globals::AppendDateTime(out, t);
        EXPECT_EQ(out, "x" + t.ToInvariantString());
    }
    std::string out = "[";
    // INT64_MIN has no positive counterpart in 64 bits, so digits cannot be produced by simply
    // negating the value first.
    Globals::AppendInt(out, INT64_MIN);
    out += ' ';
    Globals::AppendInt(out, 0);
    out += ' ';
    Globals::AppendAllInt(out, std::vector<int>{INT32_MAX, -1});
    out += ' ';
    Globals::AppendEscaped(out, "a,b;c:d\\e");
    EXPECT_EQ(out, "[-9223372036854775808 0 2147483647,-1 a\\,b\\;c\\:d\\\\e");
}
