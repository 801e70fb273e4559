#pragma once
// The reading rules every data table shares: strict JSON (a member named twice is an error, not a
// silent overwrite), whole numbers that must fit 32 bits, decimals written as text, enumerator and
// text-key names spelled exactly, and rows nested as JSON text inside strings. A rule that is broken
// throws DataTable::Error naming the member; each table's loader catches it and names its file and
// entry, so one message says where the fault is.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/text/LanguageKey.h"

class DataTable {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
        std::string duplicate;  // the member given twice, when that is the fault
    };

    // Parses JSON text; throws Error for text that is not JSON or holds a member twice.
    static nlohmann::json Parse(std::string_view text);
    // Like Parse, but gives nothing for text that is not JSON (a duplicate member still throws).
    static std::optional<nlohmann::json> TryParse(std::string_view text);
    // Like Parse, but a table that cannot be read is told to `fail` ("could not be read: " and why)
    // and gives nothing.
    static std::optional<nlohmann::json> ParseOrReport(std::string_view text,
                                                       const std::function<void(const std::string&)>& fail);

    // The member, or nullptr when the row lacks it.
    static const nlohmann::json* Member(const nlohmann::json& row, const char* key);
    // Whole numbers: a JSON integer within 32 bits ("6.0" or 2^31 are refused).
    static bool ReadInt(const nlohmann::json& row, const char* key, int& out);
    static bool ReadBool(const nlohmann::json& row, const char* key, bool& out);
    static bool ReadString(const nlohmann::json& row, const char* key, std::string& out);
    // A decimal written as text with "." ("1.5"); a JSON number is refused.
    static bool ReadDecimal(const nlohmann::json& row, const char* key, float& out);
    // A text key by its exact name; throws for a name that is no key.
    static bool ReadKey(const nlohmann::json& row, const char* key, LanguageKey& out);
    // The JSON text held by a string member value (a nested row or list); throws when it is not a string.
    static const std::string& NestedText(const nlohmann::json& value, std::string_view what);

    // Exact-case enumerator look-up through a table's own parse and name functions.
    template <typename E, typename ParseFn, typename NameFn>
    static std::optional<E> ExactName(std::string_view name, ParseFn parse, NameFn toName) {
        const std::optional<E> e = parse(name);
        if (!e || toName(*e) != name) return std::nullopt;
        return e;
    }

    static float ParseDecimal(std::string_view text, std::string_view member);
    static int ParseInteger(std::string_view text, std::string_view member);
    // Shortest text that reads back as the same float ("1.5", "0.25", "30").
    static std::string DecimalText(float value);
    // Appends "key":value (the value already JSON text) to an object being written member by member,
    // so the members keep the order the table's authors read them in.
    static void Put(std::string& object, std::string_view key, const std::string& jsonValue);
    static std::string Quote(std::string_view text);
};
