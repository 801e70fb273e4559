/*
 * Unpacks a table nested three levels deep: an object keyed by helmet name, whose values are
 * strings holding a JSON list, whose elements are strings holding one theme each. LoadText checks
 * the outer two levels and HelmetTheme::Parse reads the innermost; faults there are either logged
 * and passed over, or thrown up to LoadText, which ends the load. The look-ups all go through
 * ThemesOf, which loads the table on first use. ToText and ToJson rebuild the same nesting.
 */
#include "game/data/HelmetThemes.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/CharacterTheme.h"
#include "game/data/DataTable.h"
#include "game/text/Strings.h"

using nlohmann::json;

namespace {
// A named member: the parsed value, or (with the Part's message) the field left 0.
template <typename E, typename F>
void ReadName(const json& row, const char* key, E& out, F parse, const std::string& context,
              const std::string& unknownSuffix) {
    // An absent member and one that is not a string both leave `out` as it was; the second also
    // logs a warning. An unknown name is an error and resets the field, but the load goes on.
    const json* m = DataTable::Member(row, key);
    if (!m) return;
    if (!m->is_string()) {
        engine::Log::Warning(context + ": \"" + key + "\" is not a string; it is skipped");
        return;
    }
    const std::string& name = m->get_ref<const std::string&>();
    if (const auto parsed = parse(name)) {
        out = *parsed;
        return;
    }
    engine::Log::Error(context + ": " + name + unknownSuffix);
    out = E(0);
}

std::string ColourText(Color32 c) { return CharacterTheme::Color32ToString(c); }
}  // namespace

std::optional<Helmet::HelmAbility> HelmetThemes::ParseAbility(std::string_view name) {
    // Walks the enumerators from 0 to Vanity and compares names, so an ability placed after Vanity
    // is not recognised until this bound is moved.
    for (int i = 0; i <= int(Helmet::HelmAbility::Vanity); ++i)
        if (Helmet::ToString(Helmet::HelmAbility(i)) == name) return Helmet::HelmAbility(i);
    return std::nullopt;
}

Color32 HelmetThemes::ParseColour(const std::string& text) {
    std::array<std::string_view, 4> parts;
    std::size_t count = 0, start = 0;
    const std::string_view t = text;
    while (true) {
        const std::size_t comma = t.find(',', start);
        // Parts past the fourth are counted but not stored, which keeps the array in bounds and
        // still lets "1,2,3,4,5" be told from four parts.
        if (count < 4)
            parts[count] =
                t.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        ++count;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Empty text counts as one part, so it gives transparent black as "255,0,0" does.
    if (count != 4) return Color32{};
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < 4; ++i) {
        int v = -1;
        auto [ptr, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v);
        // The whole part must be digits of a number in range: "255,128,0,255" passes, while
        // "256,0,0,0", "1,,3,4" and "1, 2,3,4" throw, the last for its space.
        if (parts[i].empty() || ec != std::errc() || ptr != parts[i].data() + parts[i].size() || v < 0 ||
            v > 255)
            throw DataTable::Error("the colour \"" + text + "\" has a part that is not a byte 0..255");
        bytes[i] = std::uint8_t(v);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

HelmetThemes::HelmetTheme HelmetThemes::HelmetTheme::Parse(const std::string& text,
                                                           const std::string& context) {
    HelmetTheme t;
    // A member given twice throws here and, through LoadText, stops the load, unlike text that is
    // not JSON, which yields a default theme.
    const std::optional<json> j = DataTable::TryParse(text);
    if (!j || !j->is_object()) return t;
    // Caught here so that a bad price costs just this field; the theme keeps price 0.
    try {
        DataTable::ReadInt(*j, "price", t.price);
    } catch (const DataTable::Error& e) {
        engine::Log::Warning(context + ": " + e.what() + "; it is skipped");
    }
    ReadName(*j, "unlockType", t.unlockType, Helmets::ParseUnlockType, context,
             " is not a elemet of Helmets.UnlockType");
    std::string colour;
    // Not wrapped in a try, so a colour that is not a string or has a bad part reaches LoadText
    // and ends the load. `colour` is shared by both reads, but is used only when its own member
    // was found, so the first colour cannot leak into the second.
    if (DataTable::ReadString(*j, "buttonBgColor", colour)) t.buttonBgColor = ParseColour(colour);
    if (DataTable::ReadString(*j, "buttonIconColor", colour)) t.buttonIconColor = ParseColour(colour);
    ReadName(
        *j, "powerName", t.powerName,
        [](std::string_view n) -> std::optional<LanguageKey> {
            // The name is compared with the key's own spelling to demand an exact match. The
            // leading :: is needed because the class's ToString overloads hide the free function.
            const auto k = ParseLanguageKey(n);
            return k && ::ToString(*k) == n ? k : std::nullopt;
        },
        context, " is not one of StringID!");
    ReadName(*j, "uiOrder", t.uiOrder, ParseUIOrder, context, " is not a elemet of HelmetThemes.UIOrder");
    ReadName(*j, "power", t.power, ParseAbility, context, " is not a elemet of Helmet.HelmAbility");
    ReadName(*j, "identifier", t.identifier, ParseThemeIdentifier, context,
             " is not a elemet of HelmetThemes.ThemeIdentifier");
    try {
        DataTable::ReadString(*j, "iconName", t.iconName);
    } catch (const DataTable::Error& e) {
        engine::Log::Warning(context + ": " + e.what() + "; it is skipped");
    }
    return t;
}

std::string HelmetThemes::HelmetTheme::ToJson(const HelmetTheme& t) {
    // Starts empty because the first Put writes the opening brace; the members then appear in the
    // order of these calls.
    std::string out;
    DataTable::Put(out, "price", std::to_string(t.price));
    DataTable::Put(out, "unlockType", DataTable::Quote(Helmets::ToString(t.unlockType)));
    DataTable::Put(out, "buttonBgColor", DataTable::Quote(ColourText(t.buttonBgColor)));
    DataTable::Put(out, "buttonIconColor", DataTable::Quote(ColourText(t.buttonIconColor)));
    DataTable::Put(out, "powerName", DataTable::Quote(::ToString(t.powerName)));
    DataTable::Put(out, "uiOrder", DataTable::Quote(ToString(t.uiOrder)));
    DataTable::Put(out, "power", DataTable::Quote(Helmet::ToString(t.power)));
    DataTable::Put(out, "identifier", DataTable::Quote(ToString(t.identifier)));
    DataTable::Put(out, "iconName", DataTable::Quote(t.iconName));
    return out + "}";
}

HelmetThemes& HelmetThemes::Instance() { return engine::World::Current().Service<HelmetThemes>(); }

bool HelmetThemes::Load() {
    // Set even if the load fails, so the look-ups do not retry and log the same error each time.
    _loaded = true;
    const auto text = engine::World::Current().resources.LoadText(kPath);
    if (!text) {
        helmetThemes.clear();
        engine::Log::Error(std::string("The helmet themes \"") + kPath + "\" are missing");
        return false;
    }
    return LoadText(*text);
}

bool HelmetThemes::LoadText(std::string_view text) {
    _loaded = true;
    // The old table goes first, so a failed load does not bring back the previous themes. Helmets
    // stored before the faulty entry remain.
    helmetThemes.clear();
    const std::string file = kPath;
    const auto parsed = DataTable::ParseOrReport(text, [&](const std::string& why) {
        engine::Log::Error("The helmet themes \"" + file + "\" " + why);
    });
    if (!parsed) return false;
    const json& table = *parsed;
    if (!table.is_object() || table.empty()) {
        engine::Log::Error("The helmet themes \"" + file + "\" hold no helmets");
        return false;
    }
    for (const auto& [key, value] : table.items()) {
        const auto type = Helmets::ParseExact(key);
        // "notset" is a real enumerator but no helmet, so as a key it is refused like an unknown
        // name.
        if (!type || *type == Helmets::HelmType::notset) {
            engine::Log::Error(file + ": " + key + " is not a elemet of Helmets.HelmType!");
            return false;
        }
        const std::string entry = file + " entry \"" + key + "\"";
        try {
            // Parse rather than TryParse, so a list that is not JSON throws and is reported under
            // this entry's name.
            const json list = DataTable::Parse(DataTable::NestedText(value, "the theme list"));
            if (!list.is_array()) throw DataTable::Error("the theme list is not a list");
            std::vector<HelmetTheme> themes;
            for (const json& element : list) {
                const std::string context = entry + " theme " + std::to_string(themes.size() + 1);
                themes.push_back(HelmetTheme::Parse(DataTable::NestedText(element, "a theme"), context));
                // The theme is already in the list, so its slot must equal the size minus one. Two
                // themes both marked First fail on the second: slot 0 against 2 - 1 = 1. As
                // UIOrder has no slot 2, a third theme always fails too. A default theme from
                // unreadable text has slot First, so it passes just in first place.
                if (int(themes.back().uiOrder) != int(themes.size()) - 1)
                    throw DataTable::Error("theme " + std::to_string(themes.size()) + " is in slot " +
                                           std::string(ToString(themes.back().uiOrder)) +
                                           ": a helmet lists its First theme, then its Second");
            }
            // Reached once every theme of the helmet has passed, so no half-read list is stored.
            helmetThemes[*type] = std::move(themes);
        } catch (const DataTable::Error& e) {
            engine::Log::Error(entry + ": " + e.what());
            return false;
        }
    }
    return true;
}

const std::vector<HelmetThemes::HelmetTheme>* HelmetThemes::ThemesOf(Helmets::HelmType helmType) {
    if (!_loaded) Load();
    auto it = helmetThemes.find(helmType);
    // The pointer refers to the map's own vector and is valid until the next load clears the map.
    return it == helmetThemes.end() ? nullptr : &it->second;
}

// `tIndex` counts from 0 while GetTheme's number counts from 1: index 1 here is theme number 2
// there. A slot the helmet lacks gives none without a warning.
HelmetThemes::ThemeIdentifier HelmetThemes::GetThemeIdentifier(Helmets::HelmType helmType, int tIndex) {
    if (tIndex < 0) {
        engine::Log::Warning("Theme index is smaller than 0");
        return ThemeIdentifier::none;
    }
    if (const auto* themes = ThemesOf(helmType))
        for (const HelmetTheme& t : *themes)
            if (int(t.uiOrder) == tIndex) return t.identifier;
    return ThemeIdentifier::none;
}

std::string HelmetThemes::GetHelmPowerName(Helmets::HelmType helm, Helmet::HelmAbility power) {
    const auto* themes = ThemesOf(helm);
    const std::string name(Helmets::ToString(helm));
    if (!themes) {
        engine::Log::Error("No helm themes exist for helm type: " + name + ". Returning empty string.");
        return "";
    }
    // Takes the first match in slot order, so if both themes give the same ability, the First
    // theme's name is returned.
    for (const HelmetTheme& t : *themes)
        if (t.power == power) return Strings::Instance().Get(t.powerName);
    engine::Log::Error("No helm theme of type " + name + " not found. Returning empty string.");
    return "";
}

// Tells whether the helmet has an entry. An empty list "[]" loads without error and still counts
// as one.
bool HelmetThemes::DoesHelmHaveThemes(Helmets::HelmType helmType) { return ThemesOf(helmType) != nullptr; }

const HelmetThemes::HelmetTheme* HelmetThemes::GetTheme(Helmets::HelmType helmType, int themeNumber) {
    const auto* themes = ThemesOf(helmType);
    // Numbers below 1 give nullptr quietly; a number past the list, or a helmet without an entry,
    // also logs a warning.
    if (themeNumber < 1) return nullptr;
    if (!themes || themeNumber > int(themes->size())) {
        engine::Log::Warning("Helmet " + std::string(Helmets::ToString(helmType)) + " has no theme " +
                             std::to_string(themeNumber));
        return nullptr;
    }
    return &(*themes)[std::size_t(themeNumber - 1)];
}

std::string HelmetThemes::ToText() const {
    // The ordered type keeps the helmets in the map's enumerator order; the plain json type would
    // sort them by name.
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [type, themes] : helmetThemes) {
        json list = json::array();
        for (const HelmetTheme& t : themes) list.push_back(HelmetTheme::ToJson(t));
        // The list is dumped to text and stored as a string, so a theme's quotes are escaped twice
        // in the file, matching the two nested parses in LoadText.
        table[std::string(Helmets::ToString(type))] = list.dump();
    }
    return table.dump(1) + "\n";
}
