/*
 * Loads the character rows from nested JSON into a map and derives the display order from them.
 * Loading runs in two passes: the first parses and stores the rows, the second checks each order
 * and places the character in its slot. Find loads the file on first use and returns pointers into
 * the map, which a later load invalidates. ToText writes the rows back in the form LoadText reads.
 */
#include "game/data/Characters.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

using nlohmann::json;

namespace {
// A false return from ReadString keeps the default already in out; a name the parser doesn't know
// throws with the key and the name, and LoadText adds the character.
template <typename E, typename F>
void ReadEnum(const json& row, const char* key, E& out, F parse) {
    std::string name;
    if (!DataTable::ReadString(row, key, name)) return;
    const auto parsed = parse(name);
    if (!parsed) throw DataTable::Error(std::string("\"") + key + "\": \"" + name + "\" is not a known name");
    out = *parsed;
}

void Fail(const std::string& message) {
    engine::Log::Error(std::string("The character table \"") + Characters::kPath + "\" " + message);
}
}  // namespace

// Returns nothing for unusable text but throws for a bad member. LoadText turns both into a logged
// failure of the whole load.
std::optional<Characters::Model> Characters::Model::Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::optional<json> j = DataTable::TryParse(text);
    if (!j || !j->is_object() || j->empty()) return std::nullopt;
    Model row;
    DataTable::ReadKey(*j, "name", row.name);
    DataTable::ReadString(*j, "modelName", row.modelName);
    DataTable::ReadInt(*j, "Price", row.Price);
    ReadEnum(*j, "unlockType", row.unlockType, ParseUnlockType);
    DataTable::ReadString(*j, "symbolName", row.symbolName);
    DataTable::ReadString(*j, "symbolSprite2dName", row.symbolSprite2dName);
    // ParseTaskTarget ignores case, so the name goes through ExactName together with ::ToString,
    // which supplies the table's spelling. The lambdas also pick one overload of ToString.
    ReadEnum(*j, "taskTargetKey", row.taskTargetKey, [](std::string_view n) {
        return DataTable::ExactName<TaskTarget>(
            n, [](std::string_view s) { return ParseTaskTarget(s); },
            [](TaskTarget t) { return ::ToString(t); });
    });
    DataTable::ReadInt(*j, "order", row.order);
    return row;
}

std::string Characters::Model::ToJson(const Model* row) {
    if (!row) return "";
    std::string out;
    // The leading :: is needed because the ToString members of Characters hide the global
    // overloads here.
    DataTable::Put(out, "name", DataTable::Quote(::ToString(row->name)));
    DataTable::Put(out, "modelName", DataTable::Quote(row->modelName));
    DataTable::Put(out, "Price", std::to_string(row->Price));
    DataTable::Put(out, "unlockType", DataTable::Quote(ToString(row->unlockType)));
    DataTable::Put(out, "symbolName", DataTable::Quote(row->symbolName));
    DataTable::Put(out, "symbolSprite2dName", DataTable::Quote(row->symbolSprite2dName));
    DataTable::Put(out, "taskTargetKey", DataTable::Quote(::ToString(row->taskTargetKey)));
    DataTable::Put(out, "order", std::to_string(row->order));
    return out + "}";
}

Characters& Characters::Instance() { return engine::World::Current().Service<Characters>(); }

bool Characters::LoadFile() {
    // Set even if the read fails, so Find doesn't try and log a missing file again on each call.
    _loaded = true;
    const auto text = engine::World::Current().resources.LoadText(kPath);
    if (!text) {
        Fail("is missing");
        return false;
    }
    return LoadText(*text);
}

bool Characters::LoadText(std::string_view text) {
    const auto parsed = DataTable::ParseOrReport(text, [this](const std::string& why) { Fail(why); });
    if (!parsed) return false;
    const json& table = *parsed;
    // Rejecting an empty table before the clear keeps the previous rows, and it also keeps size()
    // - 1 in the order message from wrapping.
    if (!table.is_object() || table.empty()) {
        Fail("holds no characters");
        return false;
    }
    _loaded = true;
    characterData.clear();
    // One slot per table entry, so valid orders for 13 characters are 0 to 12. Slots start as
    // enumerator 0, dash, and a slot that no row claims keeps that value.
    characterOrder.assign(table.size(), CharacterType(0));
    for (const auto& [key, value] : table.items()) {
        try {
            const auto type = ParseCharacterType(key);
            if (!type || *type == CharacterType::none) throw DataTable::Error("is not a character");
            auto row = Model::Parse(DataTable::NestedText(value, "the row"));
            if (!row) throw DataTable::Error("has an empty row");
            characterData.emplace(*type, std::move(*row));
        } catch (const DataTable::Error& e) {
            Fail("entry \"" + key + "\": " + e.what());
            // Returns with the rows parsed so far in characterData and characterOrder still filled
            // with its initial value.
            return false;
        }
    }
    // Runs after all rows are stored and visits them in enumerator order, not file order. The
    // placed flags are needed because a slot's initial dash looks the same as a dash put there by
    // a row.
    std::vector<bool> placed(characterOrder.size(), false);
    for (const auto& [type, row] : characterData) {
        if (row.order < 0 || row.order >= int(characterOrder.size())) {
            Fail("entry \"" + std::string(ToString(type)) + "\": \"order\" " + std::to_string(row.order) +
                 " is outside 0.." + std::to_string(characterOrder.size() - 1));
            return false;
        }
        // A duplicate only warns, and the later enumerator takes the slot: if mira (1) and kai (5)
        // both have order 4, slot 4 ends as kai and the warning names kai. Some other slot then
        // stays unclaimed.
        if (placed[std::size_t(row.order)])
            engine::Log::Warning(std::string("The character table \"") + kPath + "\" entry \"" +
                                 std::string(ToString(type)) + "\": \"order\" " + std::to_string(row.order) +
                                 " is taken twice");
        placed[std::size_t(row.order)] = true;
        characterOrder[std::size_t(row.order)] = type;
    }
    return true;
}

// The pointer stays valid until the table is loaded again. After a failed load this searches
// whatever rows the map holds.
const Characters::Model* Characters::Find(CharacterType type) {
    if (!_loaded) LoadFile();
    auto it = characterData.find(type);
    return it == characterData.end() ? nullptr : &it->second;
}

// Refuses the tables LoadText would reject for being empty or for holding none. Each row is stored
// as a JSON string, and ordered_json keeps the rows in enumerator order.
std::optional<std::string> Characters::ToText() const {
    if (characterData.empty() || characterData.count(CharacterType::none)) return std::nullopt;
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [type, row] : characterData) table[std::string(ToString(type))] = Model::ToJson(&row);
    return table.dump(1) + "\n";
}
