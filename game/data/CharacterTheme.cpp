/*
 * Turns one outfit into JSON text and back. Reading starts from an outfit of defaults and
 * overwrites the members it finds, passing enum names and colours through small text parsers.
 * Unknown enum names throw, whereas malformed colour text is tolerated. Writing puts the same
 * members under the same keys, so a member added to one side has to be added to the other.
 */
#include "game/data/CharacterTheme.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/data/DataTable.h"

using nlohmann::json;

namespace {
// Keeps empty parts: "1,,3" gives three, a trailing separator adds an empty last one, and empty
// text gives one empty part. The views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Accepts a decimal from 0 to 255 with spaces around it; " 128 " gives 128.
std::optional<std::uint8_t> Byte(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int v = -1;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The ptr test rejects trailing characters: "12x" parses as 12 but stops at the x. "300" fits
    // an int and falls to the range test, while a number too large for int is caught by ec.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v < 0 || v > 255)
        return std::nullopt;
    return std::uint8_t(v);
}

// Leaves out untouched when ReadString returns false, so the default set by the caller survives.
template <typename E, typename F>
void ReadEnum(const json& row, const char* key, E& out, F parse) {
    std::string name;
    if (!DataTable::ReadString(row, key, name)) return;
    const auto parsed = parse(name);
    if (!parsed) throw DataTable::Error(std::string("\"") + key + "\": \"" + name + "\" is not a known name");
    out = *parsed;
}
}  // namespace

std::string CharacterTheme::Color32ToString(Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// Each component stands alone: "255, 128,300,7" sets r = 255, g = 128 and a = 7, while b keeps its
// initial value because 300 is no byte. Parts after the fourth are ignored.
Color32 CharacterTheme::StringToColor32(const std::string& text) {
    Color32 c;
    const auto parts = Split(text, ',');
    if (parts.size() < 4) return c;
    std::uint8_t* out[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i)
        if (auto b = Byte(parts[std::size_t(i)])) *out[i] = *b;
    return c;
}

CharacterTheme CharacterTheme::Parse(const std::string& text) {
    CharacterTheme t;
    const std::optional<json> j = DataTable::TryParse(text);
    // Text that can't be used as an object ends here without an error, so a caller can't tell it
    // from an outfit made of defaults.
    if (!j || !j->is_object()) return t;
    DataTable::ReadInt(*j, "price", t.price);
    ReadEnum(*j, "unlockType", t.unlockType, Characters::ParseUnlockType);
    std::string colour;
    if (DataTable::ReadString(*j, "buttonBgColor", colour)) t.buttonBgColor = StringToColor32(colour);
    if (DataTable::ReadString(*j, "buttonIconColor", colour)) t.buttonIconColor = StringToColor32(colour);
    DataTable::ReadBool(*j, "isNewInThisUpdate", t.isNewInThisUpdate);
    DataTable::ReadKey(*j, "unlockDescription", t.unlockDescription);
    DataTable::ReadKey(*j, "title", t.title);
    DataTable::ReadString(*j, "description", t.description);
    DataTable::ReadInt(*j, "uiPriority", t.uiPriority);
    return t;
}

std::string CharacterTheme::ToJson(const CharacterTheme& t) {
    std::string out;
    DataTable::Put(out, "price", std::to_string(t.price));
    DataTable::Put(out, "unlockType", DataTable::Quote(Characters::ToString(t.unlockType)));
    DataTable::Put(out, "buttonBgColor", DataTable::Quote(Color32ToString(t.buttonBgColor)));
    DataTable::Put(out, "buttonIconColor", DataTable::Quote(Color32ToString(t.buttonIconColor)));
    DataTable::Put(out, "isNewInThisUpdate", t.isNewInThisUpdate ? "true" : "false");
    DataTable::Put(out, "unlockDescription", DataTable::Quote(ToString(t.unlockDescription)));
    DataTable::Put(out, "title", DataTable::Quote(ToString(t.title)));
    DataTable::Put(out, "description", DataTable::Quote(t.description));
    DataTable::Put(out, "uiPriority", std::to_string(t.uiPriority));
    // Only the closing brace is added here; the text before it comes from DataTable::Put.
    return out + "}";
}
