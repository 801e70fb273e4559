// The start-up parser gives the very values nlohmann-json's own parser gives (the loaders rely on
// their types), and malformed text fails with nlohmann-json's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonParser.h"
#include "engine/storage/Resources.h"

using engine::JsonParser;

// Each text goes through both parsers, and the results are compared twice: as values and as dumped
// text. One JsonParser serves all the texts, so state left over from one parse would show up in
// the next.
TEST(JsonParser, GivesTheSameValuesAsNlohmannJson) {
    // clang-format off
    const char* texts[] = {
        R"({"name": "Coin", "position": [0, 1.5, -2], "active": true, "tag": null})",
        R"({"b": 1, "a": 2, "b": 3})",
        R"([0, 7, -7, 9223372036854775807, 18446744073709551615, -9223372036854775808])",
        R"([0.1, -0.0, 1e-7, 6.02e23, 1.0, 3.0000000000000004])",
        R"({"text": "caf\u00e9 \"quoted\" \\ \n tab\t", "empty": "", "nested": {"deep": [[], {}, [[1]]]}})",
        R"("a lone string")",
        R"(  42  )",
    };
    // clang-format on
    JsonParser parser;
    for (const char* text : texts) {
        const nlohmann::json expected = nlohmann::json::parse(text);
        const nlohmann::json got = parser.Parse(text);
        EXPECT_EQ(got, expected) << text;
        // nlohmann-json's == converts between number types, so an integer 1 equals a float 1.0.
        // The dumps differ ("1" against "1.0"), which catches a float read as an integer.
        EXPECT_EQ(got.dump(), expected.dump()) << text << ": same types (signed, unsigned, float)";
    }
}

TEST(JsonParser, MalformedTextFailsWithNlohmannJsonsMessage) {
    // clang-format off
    const char* texts[] = {
        R"({"a": 1,})",
        R"({"a": [1, 2})",
        R"({"a": tru})",
        "",
        R"({"a": 1} trailing)",
    };
    // clang-format on
    JsonParser parser;
    for (const char* text : texts) {
        std::string expected;
        try {
            (void)nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            // Stays empty if nlohmann-json accepts the text, and then a parse error from
            // JsonParser fails the comparison below.
            expected = e.what();
        }
        try {
            (void)parser.Parse(text);
            ADD_FAILURE() << text << ": parsed";
        } catch (const nlohmann::json::parse_error& e) {
            EXPECT_EQ(e.what(), expected) << text;
        }
    }
    // The same parser has just failed on every text above, so this shows that a failed parse
    // leaves nothing behind to spoil the next one.
    EXPECT_EQ(parser.Parse(R"({"after": "a failure"})").at("after"), "a failure");
}

TEST(JsonParser, EveryAuthoredFileReadsAsNlohmannJsonReadsIt) {
    JsonParser parser;
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(engine::Resources::DefaultRoot())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With false as the third argument, bad text gives a discarded value instead of an
        // exception, so the loop can skip it.
        const nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
        if (expected.is_discarded()) continue;  // the bad-content fixtures
        EXPECT_EQ(parser.Parse(text), expected) << entry.path();
        ++files;
    }
    // Without this, a root that holds no readable JSON would pass with nothing compared.
    EXPECT_GT(files, 0);
}
