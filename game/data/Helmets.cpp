#include "game/data/Helmets.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

using nlohmann::json;

namespace {
// A helmet named in a table: an exact name other than notset.
std::optional<Helmets::HelmType> TableHelm(std::string_view name) {
    const auto type = Helmets::ParseExact(name);
    if (!type || *type == Helmets::HelmType::notset) return std::nullopt;
    return type;
}

void ReadTextKey(const json& row, const char* key, LanguageKey& out, const std::string& context) {
    const json* m = DataTable::Member(row, key);
    if (!m) return;
    if (!m->is_string()) {
        engine::Log::Warning(context + ": \"" + key + "\" is not a string; it is skipped");
        return;
    }
    const std::string& name = m->get_ref<const std::string&>();
    const auto parsed = ParseLanguageKey(name);
    if (!parsed || ToString(*parsed) != name) {
        engine::Log::Error(context + ": " + name + " is not one of StringID!");
        out = LanguageKey::Null;
        return;
    }
    out = *parsed;
}

// Reads a member with DataTable's rule, skipping it with a warning when it breaks the rule.
template <typename F>
void Lenient(const std::string& context, F read) {
    try {
        read();
    } catch (const DataTable::Error& e) {
        engine::Log::Warning(context + ": " + e.what() + "; it is skipped");
    }
}
}  // namespace

Helmets::Helm Helmets::Helm::Parse(const std::string& text, const std::string& context) {
    Helm row;
    std::optional<json> j;
    Lenient(context, [&] { j = DataTable::TryParse(text); });
    if (!j || !j->is_object()) return row;
    ReadTextKey(*j, "name", row.name, context);
    Lenient(context, [&] { DataTable::ReadString(*j, "helmModelName", row.helmModelName); });
    Lenient(context, [&] { DataTable::ReadInt(*j, "price", row.price); });
    std::string unlock;
    Lenient(context, [&] { DataTable::ReadString(*j, "unlockType", unlock); });
    if (!unlock.empty()) {
        if (const auto u = ParseUnlockType(unlock))
            row.unlockType = *u;
        else
            engine::Log::Error(context + ": " + unlock + " is not one of UnlockType!");
    }
    ReadTextKey(*j, "description", row.description, context);
    return row;
}

std::string Helmets::Helm::ToJson(const Helm& row) {
    std::string out;
    DataTable::Put(out, "name", DataTable::Quote(::ToString(row.name)));
    DataTable::Put(out, "helmModelName", DataTable::Quote(row.helmModelName));
    DataTable::Put(out, "price", std::to_string(row.price));
    DataTable::Put(out, "unlockType", DataTable::Quote(ToString(row.unlockType)));
    DataTable::Put(out, "description", DataTable::Quote(::ToString(row.description)));
    return out + "}";
}

Helmets& Helmets::Instance() { return engine::World::Current().Service<Helmets>(); }

bool Helmets::Load() {
    _loaded = true;
    const auto& resources = engine::World::Current().resources;
    const auto helms = resources.LoadText(path);
    const auto order = resources.LoadText(OrderPath());
    if (!helms) engine::Log::Error(std::string("The helmet table \"") + path + "\" is missing");
    if (!order) engine::Log::Error("The helmet order \"" + OrderPath() + "\" is missing");
    if (!helms || !order) {
        helmData.clear();
        helmOrder.clear();
        return false;
    }
    return LoadText(*helms, *order);
}

bool Helmets::LoadText(std::string_view helmText, std::string_view orderText) {
    _loaded = true;
    const bool helms = LoadHelms(helmText);
    return LoadOrder(orderText) && helms;
}

bool Helmets::LoadHelms(std::string_view text) {
    helmData.clear();
    const std::string file = path;
    json table;
    try {
        table = DataTable::Parse(text);
    } catch (const DataTable::Error& e) {
        if (!e.duplicate.empty())
            engine::Log::Error(file + ": " + e.duplicate + " has exist!");
        else
            engine::Log::Error("The helmet table \"" + file + "\" could not be read: " + e.what());
        return false;
    }
    if (!table.is_object() || table.empty()) {
        engine::Log::Error("The helmet table \"" + file + "\" holds no helmets");
        return false;
    }
    for (const auto& [key, value] : table.items()) {
        const auto type = TableHelm(key);
        if (!type) {
            engine::Log::Error(file + ": " + key + " is not a membor of HelmType!");
            return false;
        }
        if (!value.is_string()) {
            engine::Log::Error(file + " entry \"" + key + "\": the row is not a string holding JSON text");
            return false;
        }
        helmData.emplace(*type, Helm::Parse(value.get<std::string>(), file + " entry \"" + key + "\""));
    }
    return true;
}

bool Helmets::LoadOrder(std::string_view text) {
    helmOrder.clear();
    const std::string file = OrderPath();
    const auto parsed = DataTable::ParseOrReport(text, [&](const std::string& why) {
        engine::Log::Error("The helmet order \"" + file + "\" " + why);
    });
    if (!parsed) return false;
    const json& list = *parsed;
    if (!list.is_array() || list.empty()) {
        engine::Log::Error("The helmet order \"" + file + "\" is not a list of helmets");
        return false;
    }
    bool ok = true;
    std::set<HelmType> seen;
    for (const json& element : list) {
        const std::string name = element.is_string() ? element.get<std::string>() : element.dump();
        const auto type = element.is_string() ? TableHelm(name) : std::nullopt;
        if (!type) {
            engine::Log::Error(file + ": " + name + " is not a membor of HelmType!");
            ok = false;
        } else if (!seen.insert(*type).second) {
            engine::Log::Error(file + ": " + name + " has exist!");
            ok = false;
        } else {
            helmOrder.push_back(*type);
        }
    }
    return ok;
}

const Helmets::Helm* Helmets::Find(HelmType type) {
    if (!_loaded) Load();
    auto it = helmData.find(type);
    return it == helmData.end() ? nullptr : &it->second;
}

std::string Helmets::ToText() const {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [type, row] : helmData) table[std::string(ToString(type))] = Helm::ToJson(row);
    return table.dump(1) + "\n";
}

std::string Helmets::OrderToText() const {
    json list = json::array();
    for (HelmType type : helmOrder) list.push_back(std::string(ToString(type)));
    return list.dump(1) + "\n";
}
