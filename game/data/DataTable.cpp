/*
 * Wraps the JSON library with stricter rules and turns broken ones into a single exception type.
 * Text goes through ParseStrict, and the Read functions then pick members out of a parsed row:
 * they return false for an absent member, throw for one of the wrong kind, and write the output
 * just on success, so a caller's default survives both cases. Put and Quote build text in the
 * other direction, one member at a time.
 */
#include "game/data/DataTable.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

using nlohmann::json;

namespace {

// Parses with a callback that sees every member name, so a name given twice in one object is found
// (the library itself keeps the last one silently).
json ParseStrict(std::string_view text, bool allowExceptions, std::string& duplicate) {
    // One set of names per object still open, innermost last. In {"a":1,"b":{"a":2},"a":3} the
    // inner "a" goes into its own set, and the last one collides with the first.
    std::vector<std::set<std::string>> open;
    auto callback = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: open.emplace_back(); break;
            case json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case json::parse_event_t::key:
                // Only the first repeated name is kept, for the message. Parsing goes on, and the
                // callers check the name afterwards.
                if (!open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
                    duplicate.empty())
                    duplicate = parsed.get<std::string>();
                break;
            default: break;
        }
        // Returning false would make the library drop the value from the result.
        return true;
    };
    return json::parse(text.begin(), text.end(), callback, allowExceptions);
}

}  // namespace

json DataTable::Parse(std::string_view text) {
    std::string duplicate;
    json j;
    try {
        // Syntax errors win over duplicates: the repeated name is looked at once the whole text
        // has parsed.
        j = ParseStrict(text, true, duplicate);
    } catch (const json::exception& e) {
        throw Error(std::string("not JSON (") + e.what() + ")");
    }
    if (!duplicate.empty()) {
        Error e("the member \"" + duplicate + "\" is given twice");
        e.duplicate = duplicate;
        throw e;
    }
    return j;
}

std::optional<json> DataTable::TryParse(std::string_view text) {
    std::string duplicate;
    json j = ParseStrict(text, false, duplicate);
    // With exceptions off, the library marks a failed parse as discarded. This is tested first, so
    // broken text that also repeats a name gives nothing rather than a throw.
    if (j.is_discarded()) return std::nullopt;
    if (!duplicate.empty()) throw Error("the member \"" + duplicate + "\" is given twice");
    return j;
}

std::optional<json> DataTable::ParseOrReport(std::string_view text,
                                             const std::function<void(const std::string&)>& fail) {
    try {
        return Parse(text);
    } catch (const Error& e) {
        fail(std::string("could not be read: ") + e.what());
        return std::nullopt;
    }
}

// A member whose value is null is present, so the Read functions refuse it by type instead of
// treating it as absent. The pointer lives as long as `row` is left unchanged.
const json* DataTable::Member(const json& row, const char* key) {
    if (!row.is_object()) return nullptr;
    auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

bool DataTable::ReadInt(const json& row, const char* key, int& out) {
    const json* m = Member(row, key);
    if (!m) return false;
    if (!m->is_number_integer()) throw Error(std::string("\"") + key + "\" is not a whole number");
    // The parser stores non-negative integers as unsigned. Reading them as signed would turn
    // 18446744073709551615 into -1, which would pass the range check below, so they are compared
    // as unsigned first.
    if (m->is_number_unsigned()) {
        const auto v = m->get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            throw Error(std::string("\"") + key + "\" does not fit 32 bits");
        out = int(v);
        return true;
    }
    const auto v = m->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw Error(std::string("\"") + key + "\" does not fit 32 bits");
    out = int(v);
    return true;
}

bool DataTable::ReadBool(const json& row, const char* key, bool& out) {
    const json* m = Member(row, key);
    if (!m) return false;
    if (!m->is_boolean()) throw Error(std::string("\"") + key + "\" is not true or false");
    out = m->get<bool>();
    return true;
}

bool DataTable::ReadString(const json& row, const char* key, std::string& out) {
    const json* m = Member(row, key);
    if (!m) return false;
    if (!m->is_string()) throw Error(std::string("\"") + key + "\" is not a string");
    out = m->get<std::string>();
    return true;
}

bool DataTable::ReadDecimal(const json& row, const char* key, float& out) {
    const json* m = Member(row, key);
    if (!m) return false;
    if (!m->is_string()) throw Error(std::string("\"") + key + "\" is not a decimal written as text");
    out = ParseDecimal(m->get_ref<const std::string&>(), key);
    return true;
}

bool DataTable::ReadKey(const json& row, const char* key, LanguageKey& out) {
    std::string name;
    if (!ReadString(row, key, name)) return false;
    // The parsed key is turned back into its name and compared, so a spelling that
    // ParseLanguageKey might accept loosely is still refused.
    const auto parsed = ExactName<LanguageKey>(
        name, [](std::string_view n) { return ParseLanguageKey(n); },
        [](LanguageKey k) { return ToString(k); });
    if (!parsed) throw Error(std::string("\"") + key + "\": \"" + name + "\" is not a text key");
    out = *parsed;
    return true;
}

// The reference points into `value`, which must outlive its use.
const std::string& DataTable::NestedText(const json& value, std::string_view what) {
    if (!value.is_string()) throw Error(std::string(what) + " is not a string holding JSON text");
    return value.get_ref<const std::string&>();
}

namespace {
template <typename T>
T ParseNumber(std::string_view text, std::string_view member, const char* kind) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no spaces, takes no leading "+" and stops at the first character it cannot
    // use, so the end must be reached: "12x" fails, as does "1.5" read as an int. A number out of
    // range is reported through `ec`.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw DataTable::Error(std::string("bad ") + kind + " \"" + std::string(text) + "\" in \"" +
                               std::string(member) + "\"");
    return value;
}
}  // namespace

float DataTable::ParseDecimal(std::string_view text, std::string_view member) {
    return ParseNumber<float>(text, member, "decimal");
}

int DataTable::ParseInteger(std::string_view text, std::string_view member) {
    return ParseNumber<int>(text, member, "whole number");
}

std::string DataTable::DecimalText(float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to `ptr`.
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

void DataTable::Put(std::string& object, std::string_view key, const std::string& jsonValue) {
    // An empty string gets its brace here, and a lone "{" has size 1, so the first member has no
    // comma before it. Closing the object is left to the caller.
    if (object.empty()) object = "{";
    if (object.size() > 1) object += ',';
    object += Quote(key);
    object += ':';
    object += jsonValue;
}

// The library adds the quotes and escapes. Text that is not valid UTF-8 makes dump throw a
// json::exception, which is not a DataTable::Error.
std::string DataTable::Quote(std::string_view text) { return json(std::string(text)).dump(); }
