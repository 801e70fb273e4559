/*
 * Turns profile values into culture-invariant text and back. Single values are trimmed and parsed
 * whole, and the list and map forms build on these parsers and on Split, which cuts at separators
 * not escaped by a backslash. Free text goes through AppendEscaped on the way out and UnescapeText
 * on the way in, and unescaping has to come after splitting. The converting writers that return a
 * string wrap appending ones, so several values can be built up in one buffer.
 */
#include "game/profile/Globals.h"

#include <cctype>
#include <charconv>

namespace {

std::string_view Trim(std::string_view t) {
    // NUL counts as blank too, so padding zeros at either end do not spoil a number or flag.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return t;
}

// Succeeds only if the whole trimmed text is one integer that fits T: "12x", "" and an overflowing
// number all fail.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
    text = Trim(text);
    // std::from_chars takes a minus but no plus, so the plus is removed by hand. The inner check
    // keeps "+-5" from then being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Checking the end pointer refuses trailing characters, since from_chars by itself would stop
    // at the "x" of "12x" and report success.
    return ec == std::errc() && end == text.data() + text.size();
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values other than EOF, which
    // a plain char above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The backslash is in the set itself, so that a literal one survives the round trip. A free-text
// form using another separator would need that character here as well.
constexpr std::string_view kEscaped = "\\,;:";

}  // namespace

int Globals::StringToInt(std::string_view text, int defaultValue) {
    int v = 0;
    return ParseInteger(text, v) ? v : defaultValue;
}

// Lets a caller tell a real "0" from unreadable text, which StringToInt with a default of 0
// cannot.
std::optional<int> Globals::TryParseInt(std::string_view text) {
    int v = 0;
    if (!ParseInteger(text, v)) return std::nullopt;
    return v;
}

std::int64_t Globals::StringToLong(std::string_view text, std::int64_t defaultValue) {
    std::int64_t v = 0;
    return ParseInteger(text, v) ? v : defaultValue;
}

bool Globals::StringToBool(std::string_view text, bool defaultValue) {
    text = Trim(text);
    if (SameIgnoringCase(text, "true")) return true;
    if (SameIgnoringCase(text, "false")) return false;
    return defaultValue;
}

engine::DateTime Globals::StringToDateTime(std::string_view text, engine::DateTime defaultValue) {
    // The game has one culture, the invariant one, so the second attempt the device's culture
    // would make reads the same forms.
    const auto t = engine::DateTime::ParseInvariant(text);
    return t ? *t : defaultValue;
}

void Globals::AppendInt(std::string& out, std::int64_t v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars always has
    // room and its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

std::string Globals::DateTimeToString(engine::DateTime t) {
    std::string out;
    AppendDateTime(out, t);
    return out;
}

void Globals::AppendDateTime(std::string& out, engine::DateTime t) {
    char text[] = "MM/dd/yyyy HH:mm:ss";
    // Fills a field from its last digit leftwards, which pads with zeros: 7 in a width of 2
    // becomes "07". Digits beyond the width are dropped.
    auto put = [&text](int at, int width, int v) {
        for (int i = at + width - 1; i >= at; --i, v /= 10) text[i] = char('0' + v % 10);
    };
    put(0, 2, t.Month());
    put(3, 2, t.Day());
    put(6, 4, t.Year());
    put(11, 2, t.Hour());
    put(14, 2, t.Minute());
    put(17, 2, t.Second());
    // The minus one leaves out the array's terminating NUL.
    out.append(text, sizeof text - 1);
}

std::string Globals::convertAllIntToString(std::span<const int> values) {
    std::string out;
    AppendAllInt(out, values);
    return out;
}

void Globals::AppendAllInt(std::string& out, std::span<const int> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        AppendInt(out, values[i]);
    }
}

std::vector<int> Globals::convertAllStringToInt(std::string_view text) {
    std::vector<int> out;
    if (text.empty()) return out;
    for (const std::string_view item : Split(text, ',')) {
        int v = 0;
        // An empty item fails too, so "1,,2" and "1,2," both throw.
        if (!ParseInteger(item, v))
            throw SaveFormatError("Not an integer in a list: '" + std::string(item) + "'");
        out.push_back(v);
    }
    return out;
}

std::string Globals::convertAllBoolToString(const std::vector<bool>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += BoolToString(values[i]);
    }
    return out;
}

std::vector<bool> Globals::convertAllStringToBool(std::string_view text) {
    std::vector<bool> out;
    if (text.empty()) return out;
    for (const std::string_view item : Split(text, ',')) {
        // Parsing with both defaults exposes bad text: "false" gives false twice, while "x" gives
        // false and then true, which throws.
        const bool t = StringToBool(item, false);
        if (!t && StringToBool(item, true))
            throw SaveFormatError("Not a flag in a list: '" + std::string(item) + "'");
        out.push_back(t);
    }
    return out;
}

std::string Globals::convertStringStringDictionaryToString(const std::map<std::string, std::string>& map) {
    std::string out;
    AppendStringStringDictionary(out, map);
    return out;
}

// Key and value share one separator, so {"a,b": "c"} becomes "a\,b,c", and the reader pairs items
// purely by position.
void Globals::AppendStringStringDictionary(std::string& out, const std::map<std::string, std::string>& map) {
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        AppendEscaped(out, key);
        out += ',';
        AppendEscaped(out, value);
    }
}

std::map<std::string, std::string> Globals::convertStringToStringStringDictionary(std::string_view text) {
    std::map<std::string, std::string> out;
    if (text.empty()) return out;
    const auto items = Split(text, ',');
    // Items are unescaped only after the split, otherwise a comma inside a name would count as a
    // separator. When a key repeats, the later value wins.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        out[UnescapeText(items[i])] = UnescapeText(items[i + 1]);
    return out;
}

void Globals::AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (kEscaped.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
}

std::string Globals::UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a backslash is copied as it stands, whatever it is. A lone backslash
        // at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The parts are views into `text`, so its buffer must outlive them.
std::vector<std::string_view> Globals::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the escaped character so that it is never compared with the separator.
            ++i;
        } else if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The tail is added even when empty: "a," gives "a" and "".
    parts.push_back(text.substr(std::min(start, text.size())));
    return parts;
}

// Later separators stay in the second part: "a:b:c" split at ':' gives "a" and "b:c". Both parts
// keep their escapes and point into `text`.
std::optional<std::pair<std::string_view, std::string_view>> Globals::SplitFirst(std::string_view text,
                                                                                 char separator) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            return std::make_pair(text.substr(0, i), text.substr(i + 1));
        }
    }
    return std::nullopt;
}
