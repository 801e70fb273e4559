#pragma once
// The text encodings of the values in the save file's profile section: numbers, flags, dates,
// enumeration names, lists and maps, all culture-invariant. Writers and readers come in pairs; a
// reader either falls back to the caller's default, skips a bad item, or raises SaveFormatError,
// as each encoding's rule says, so that one damaged entry never crashes a load.
//
// Free text inside a separated form (the keys and values of a text map, names in the top-run and
// placeholder lists) has its separators escaped with a backslash on writing ("a\,b"), so a name
// with a comma reads back whole; text without separators or backslashes is written unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/profile/EnumText.h"
#include "game/profile/SaveFormatError.h"

class Globals {
public:
    // The persistent data folder as the file store names it: its root, so save paths read
    // GetUserDataPath() + "/playerdata".
    static std::string GetUserDataPath() { return ""; }

    // ---- single values
    static void AppendInt(std::string& out, std::int64_t v);
    // Blanks around and a leading sign are allowed; anything else, or a number beyond 32 bits,
    // gives the default.
    static int StringToInt(std::string_view text, int defaultValue);
    // The same rule, with nothing for a text that is not a 32-bit integer.
    static std::optional<int> TryParseInt(std::string_view text);
    static std::int64_t StringToLong(std::string_view text, std::int64_t defaultValue);
    static std::string BoolToString(bool v) { return std::string(BoolText(v)); }
    static std::string_view BoolText(bool v) { return v ? "True" : "False"; }
    // "true" or "false" in any letter case, blanks around allowed; anything else gives the default.
    static bool StringToBool(std::string_view text, bool defaultValue);
    // "MM/dd/yyyy HH:mm:ss", the invariant form.
    static std::string DateTimeToString(engine::DateTime t);
    static void AppendDateTime(std::string& out, engine::DateTime t);
    static engine::DateTime StringToDateTime(std::string_view text, engine::DateTime defaultValue);
    // A value without a name is written as its number (which no reader accepts).
    template <typename E>
    static std::string EnumToString(E v);
    template <typename E>
    static void AppendEnum(std::string& out, E v);
    // Exact name only; raises SaveFormatError otherwise.
    template <typename E>
    static E StringToEnum(std::string_view text);

    // ---- lists: items joined by ","
    static std::string convertAllIntToString(std::span<const int> values);
    static void AppendAllInt(std::string& out, std::span<const int> values);
    // Every item must be an integer (else SaveFormatError); an empty text gives an empty list.
    static std::vector<int> convertAllStringToInt(std::string_view text);
    static std::string convertAllBoolToString(const std::vector<bool>& values);
    static std::vector<bool> convertAllStringToBool(std::string_view text);

    // ---- maps keyed by an enumeration: "name,flag,name,flag" / "name,number,..." /
    // "name-1,2,3;name-4". Unknown names and bad items are skipped as each form's rule says. The
    // appending forms take any range of (key, value) pairs in the order they are to be written.
    template <typename E>
    static std::string convertEnumBoolDictionaryToString(const std::map<E, bool>& map);
    template <typename Pairs>
    static void AppendEnumBoolDictionary(std::string& out, const Pairs& map);
    template <typename E>
    static std::map<E, bool> convertStringToEnumBoolDictionary(std::string_view text);
    template <typename E>
    static std::string convertEnumIntDictionaryToString(const std::map<E, int>& map);
    template <typename Pairs>
    static void AppendEnumIntDictionary(std::string& out, const Pairs& map);
    template <typename E>
    static std::map<E, int> convertStringToEnumIntDictionary(std::string_view text);
    template <typename E>
    static std::string convertEnumIntArrayDictionaryToString(const std::map<E, std::vector<int>>& map);
    template <typename Pairs>
    static void AppendEnumIntArrayDictionary(std::string& out, const Pairs& map);
    template <typename E>
    static std::map<E, std::vector<int>> convertStringToEnumIntArrayDictionary(std::string_view text);

    // ---- text map: "key,value,key,value" (a trailing odd item is ignored)
    static std::string convertStringStringDictionaryToString(const std::map<std::string, std::string>& map);
    static void AppendStringStringDictionary(std::string& out, const std::map<std::string, std::string>& map);
    static std::map<std::string, std::string> convertStringToStringStringDictionary(std::string_view text);

    // ---- free text inside separated forms
    static void AppendEscaped(std::string& out, std::string_view text);
    static std::string UnescapeText(std::string_view text);
    // Splits at every `separator` that is not escaped; the parts keep their escapes. An empty text
    // gives one empty part.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // Splits at the first unescaped `separator`; nothing when there is none.
    static std::optional<std::pair<std::string_view, std::string_view>> SplitFirst(std::string_view text,
                                                                                   char separator);
};

template <typename E>
std::string Globals::EnumToString(E v) {
    std::string out;
    AppendEnum(out, v);
    return out;
}

template <typename E>
void Globals::AppendEnum(std::string& out, E v) {
    const std::string_view name = EnumText<E>::Name(v);
    if (name.empty())
        AppendInt(out, static_cast<long long>(v));
    else
        out += name;
}

template <typename E>
E Globals::StringToEnum(std::string_view text) {
    const auto v = ParseEnumExact<E>(text);
    if (!v) throw SaveFormatError("Requested value '" + std::string(text) + "' was not found");
    return *v;
}

template <typename E>
std::string Globals::convertEnumBoolDictionaryToString(const std::map<E, bool>& map) {
    std::string out;
    AppendEnumBoolDictionary(out, map);
    return out;
}

template <typename Pairs>
void Globals::AppendEnumBoolDictionary(std::string& out, const Pairs& map) {
    bool first = true;
    for (const auto& [key, flag] : map) {
        if (!first) out += ',';
        first = false;
        AppendEnum(out, key);
        out += ',';
        out += BoolText(flag);
    }
}

template <typename E>
std::map<E, bool> Globals::convertStringToEnumBoolDictionary(std::string_view text) {
    std::map<E, bool> out;
    if (text.empty()) return out;
    const auto items = Split(text, ',');
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const auto key = ParseEnumExact<E>(items[i]);
        const std::string_view flag = items[i + 1];
        const bool t = StringToBool(flag, false), f = !StringToBool(flag, true);
        if (key && (t || f)) out[*key] = t;
    }
    return out;
}

template <typename E>
std::string Globals::convertEnumIntDictionaryToString(const std::map<E, int>& map) {
    std::string out;
    AppendEnumIntDictionary(out, map);
    return out;
}

template <typename Pairs>
void Globals::AppendEnumIntDictionary(std::string& out, const Pairs& map) {
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        AppendEnum(out, key);
        out += ',';
        AppendInt(out, value);
    }
}

template <typename E>
std::map<E, int> Globals::convertStringToEnumIntDictionary(std::string_view text) {
    std::map<E, int> out;
    if (text.empty()) return out;
    const auto items = Split(text, ',');
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const auto key = ParseEnumExact<E>(items[i]);
        const int a = StringToInt(items[i + 1], 0), b = StringToInt(items[i + 1], 1);
        if (key && a == b) out[*key] = a;  // both defaults lost: the text is a number
    }
    return out;
}

template <typename E>
std::string Globals::convertEnumIntArrayDictionaryToString(const std::map<E, std::vector<int>>& map) {
    std::string out;
    AppendEnumIntArrayDictionary(out, map);
    return out;
}

template <typename Pairs>
void Globals::AppendEnumIntArrayDictionary(std::string& out, const Pairs& map) {
    bool first = true;
    for (const auto& [key, values] : map) {
        if (!first) out += ';';
        first = false;
        AppendEnum(out, key);
        out += '-';
        AppendAllInt(out, values);
    }
}

template <typename E>
std::map<E, std::vector<int>> Globals::convertStringToEnumIntArrayDictionary(std::string_view text) {
    std::map<E, std::vector<int>> out;
    for (const std::string_view entry : Split(text, ';')) {
        if (entry.empty()) continue;
        const auto parts = Split(entry, '-');
        if (parts.size() != 2) continue;
        const auto key = ParseEnumExact<E>(parts[0]);
        if (!key) continue;
        std::vector<int> values;
        if (!parts[1].empty())
            for (const std::string_view item : Split(parts[1], ',')) values.push_back(StringToInt(item, 0));
        out[*key] = std::move(values);
    }
    return out;
}
