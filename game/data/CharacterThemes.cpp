/*
 * Keeps the outfits of each character in a map filled from nested JSON: the table holds a list as
 * text per character, and each list holds outfits as text. Lookups load the file on first use and
 * return pointers into the map, so a later load invalidates them. Errors inside an outfit gain its
 * number and then the character's key on their way to the log.
 */
#include "game/data/CharacterThemes.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

using nlohmann::json;

namespace {
void Fail(const std::string& message) {
    engine::Log::Error(std::string("The outfit table \"") + CharacterThemes::kPath + "\" " + message);
}
}  // namespace

CharacterThemes& CharacterThemes::Instance() { return engine::World::Current().Service<CharacterThemes>(); }

bool CharacterThemes::LoadFile() {
    // Set before reading, so a missing file is tried and logged once rather than at each lookup.
    _loaded = true;
    const auto text = engine::World::Current().resources.LoadText(kPath);
    if (!text) {
        Fail("is missing");
        return false;
    }
    return LoadText(*text);
}

bool CharacterThemes::LoadText(std::string_view text) {
    // Up to the clear below, a failure leaves the previous table in place.
    const auto parsed = DataTable::ParseOrReport(text, [this](const std::string& why) { Fail(why); });
    if (!parsed) return false;
    const json& table = *parsed;
    if (!table.is_object()) {
        Fail("is not an object keyed by character names");
        return false;
    }
    // Text loaded directly counts too, so a later lookup doesn't replace it with the file.
    _loaded = true;
    characterCustomThemes.clear();
    for (const auto& [key, value] : table.items()) {
        try {
            const auto type = Characters::ParseCharacterType(key);
            if (!type || *type == Characters::CharacterType::none)
                throw DataTable::Error("is not a character");
            std::vector<CharacterTheme> outfits;
            const std::optional<json> list =
                DataTable::TryParse(DataTable::NestedText(value, "the outfit list"));
            // Anything but an array leaves outfits empty. The character still gets an entry, so
            // its lookup returns an empty list and not nullptr.
            if (list && list->is_array()) {
                int n = 0;
                for (const json& element : *list) {
                    ++n;
                    try {
                        outfits.push_back(
                            CharacterTheme::Parse(DataTable::NestedText(element, "the outfit")));
                    } catch (const DataTable::Error& e) {
                        // Adds the 1-based position, which equals the outfit index used by
                        // GetThemeForCharacter, and passes the error to the outer handler.
                        throw DataTable::Error("outfit " + std::to_string(n) + ": " + e.what());
                    }
                }
            }
            characterCustomThemes[*type] = std::move(outfits);
        } catch (const DataTable::Error& e) {
            Fail("entry \"" + key + "\": " + e.what());
            // Stops at the first faulty entry; entries stored before it remain in the map.
            return false;
        }
    }
    return true;
}

const std::vector<CharacterTheme>* CharacterThemes::TryGetCustomThemesForChar(
    Characters::CharacterType type) {
    if (!_loaded) LoadFile();
    auto it = characterCustomThemes.find(type);
    return it == characterCustomThemes.end() ? nullptr : &it->second;
}

// Index 1 is element 0, so with three outfits 1 to 3 are valid and 0 and 4 give nullptr.
const CharacterTheme* CharacterThemes::GetThemeForCharacter(Characters::CharacterType type, int index) {
    const auto* list = TryGetCustomThemesForChar(type);
    if (!list || index < 1 || index > int(list->size())) return nullptr;
    return &(*list)[std::size_t(index - 1)];
}

// Mirrors the nesting LoadText expects: each outfit becomes a string in a list, and the dumped
// list becomes a string in the table. The ordered_json keeps characters in enumerator order, where
// plain json would sort them by name.
std::string CharacterThemes::ToText() const {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [type, outfits] : characterCustomThemes) {
        json list = json::array();
        for (const CharacterTheme& t : outfits) list.push_back(CharacterTheme::ToJson(t));
        table[std::string(Characters::ToString(type))] = list.dump();
    }
    return table.dump(1) + "\n";
}
