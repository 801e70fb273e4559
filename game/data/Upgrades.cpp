/*
 * Loads the upgrade table into a map and looks rows up in it. The outer JSON object maps each
 * PropType name to a string that is itself JSON, which Upgrade::Parse reads; ToText writes the
 * same nesting back. The first bad entry ends the whole read.
 */
#include "game/data/Upgrades.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

Upgrades& Upgrades::Instance() { return engine::World::Current().Service<Upgrades>(); }

bool Upgrades::LoadFile() {
    auto text = engine::World::Current().resources.LoadText("Text/Upgrades");
    if (!text) {
        // Set on failure too, so that Find does not try the load again and log the error at every
        // look-up.
        _loaded = true;
        upgrades.clear();
        engine::Log::Error("The upgrade table \"Text/Upgrades\" is missing");
        return false;
    }
    return LoadText(*text);
}

bool Upgrades::LoadText(const std::string& text) {
    _loaded = true;
    // Destroys the old rows, so pointers handed out earlier by Find are no longer valid after a
    // reload.
    upgrades.clear();
    try {
        const nlohmann::json table = DataTable::Parse(text);
        if (!table.is_object()) throw std::runtime_error("the table is not a JSON object");
        for (const auto& [key, value] : table.items()) {
            const auto type = ParsePropType(key);
            // The key must be exactly what ToString gives, so two spellings cannot name one type
            // and ToText writes the same key back.
            if (!type || ToString(*type) != key) throw std::runtime_error("unknown PropType \"" + key + "\"");
            try {
                const std::string& row = DataTable::NestedText(value, "the row");
                // A row that is not an object would read as a row of defaults: no prices, no
                // durations. Refuse it here, where the entry can be named.
                const auto parsed = DataTable::TryParse(row);
                if (!parsed || !parsed->is_object()) throw DataTable::Error("the row is not a JSON object");
                upgrades.emplace(*type, Upgrade::Parse(row));
            } catch (const std::exception& e) {
                throw std::runtime_error("row \"" + key + "\": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The upgrade table \"Text/Upgrades\" could not be read: ") + e.what());
        return false;
    }
    return true;
}

const Upgrade* Upgrades::Find(PropType type) {
    if (!_loaded) LoadFile();
    auto it = upgrades.find(type);
    return it == upgrades.end() ? nullptr : &it->second;
}

std::string Upgrades::ToText() const {
    // The ordered kind keeps the map's PropType order; plain json would sort the rows by name.
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [type, row] : upgrades) table[std::string(ToString(type))] = Upgrade::ToJson(row);
    return table.dump(1) + "\n";
}
