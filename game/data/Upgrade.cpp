/*
 * Converts one upgrade row between its JSON text and an Upgrade, and works out the price and title
 * from the parsed fields. Lists are stored as a single string with dashes between the values;
 * ReadList and JoinDash are the two directions of that format. Parse and ToJson name the same
 * members, so a new field has to be added to both.
 */
#include "game/data/Upgrade.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/DataTable.h"
#include "game/text/Strings.h"

namespace {

using nlohmann::json;

// "10-20" gives "10" and "20", while "-5" gives an empty part and "5", so the lists cannot hold
// negative numbers. An empty text still gives one empty part. The parts are views, so the text
// must outlive them.
std::vector<std::string_view> SplitDash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(
            text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return parts;
}

// A missing or empty member leaves out as it was, which keeps "no list" apart from a list with
// values. The values are collected aside and moved in at the end, so a parse that throws changes
// nothing in out.
template <typename T, typename F>
void ReadList(const json& row, const char* key, std::optional<std::vector<T>>& out, F parse) {
    std::string text;
    if (!DataTable::ReadString(row, key, text) || text.empty()) return;
    std::vector<T> values;
    for (std::string_view part : SplitDash(text)) values.push_back(parse(part, key));
    out = std::move(values);
}

// The values 300 and 600 become "300-600". A missing list and an empty one both give an empty
// string, which ReadList reads back as no list.
template <typename T, typename F>
std::string JoinDash(const std::optional<std::vector<T>>& values, F format) {
    std::string text;
    if (!values) return text;
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (i) text += '-';
        text += format((*values)[i]);
    }
    return text;
}

std::string KeyText(LanguageKey key) { return DataTable::Quote(ToString(key)); }

}  // namespace

Upgrade Upgrade::Parse(const std::string& text) {
    Upgrade row;
    const std::optional<json> parsed = DataTable::TryParse(text);
    if (!parsed || !parsed->is_object()) return row;
    const json& j = *parsed;
    DataTable::ReadKey(j, "name", row.name);
    DataTable::ReadKey(j, "nameTwoLines", row.nameTwoLines);
    DataTable::ReadKey(j, "description", row.description);
    DataTable::ReadKey(j, "mysteryBoxDescription", row.mysteryBoxDescription);
    DataTable::ReadInt(j, "numberOfTiers", row.numberOfTiers);
    ReadList<float>(j, "durations", row.durations, DataTable::ParseDecimal);
    DataTable::ReadDecimal(j, "speed", row.speed);
    DataTable::ReadDecimal(j, "landSpeed", row.landSpeed);
    DataTable::ReadInt(j, "spawnProbability", row.spawnProbability);
    DataTable::ReadInt(j, "minimumMeters", row.minimumMeters);
    DataTable::ReadInt(j, "coinmagnetRange", row.coinmagnetRange);
    ReadList<int>(j, "pricesRaw", row.pricesRaw, DataTable::ParseInteger);
    DataTable::ReadInt(j, "levelPriceMultiplyer", row.levelPriceMultiplyer);
    DataTable::ReadString(j, "iconName", row.iconName);
    DataTable::ReadInt(j, "weight", row.weight);
    return row;
}

std::string Upgrade::ToJson(const Upgrade& row) {
    std::string out;
    // Serves both the plain integer members and the single prices inside JoinDash. Integers are
    // written bare, while decimals and joined lists are written as quoted strings.
    const auto number = [](auto v) { return std::to_string(v); };
    DataTable::Put(out, "name", KeyText(row.name));
    DataTable::Put(out, "nameTwoLines", KeyText(row.nameTwoLines));
    DataTable::Put(out, "description", KeyText(row.description));
    DataTable::Put(out, "mysteryBoxDescription", KeyText(row.mysteryBoxDescription));
    DataTable::Put(out, "numberOfTiers", number(row.numberOfTiers));
    DataTable::Put(out, "durations", DataTable::Quote(JoinDash(row.durations, DataTable::DecimalText)));
    DataTable::Put(out, "speed", DataTable::Quote(DataTable::DecimalText(row.speed)));
    DataTable::Put(out, "landSpeed", DataTable::Quote(DataTable::DecimalText(row.landSpeed)));
    DataTable::Put(out, "spawnProbability", number(row.spawnProbability));
    DataTable::Put(out, "minimumMeters", number(row.minimumMeters));
    DataTable::Put(out, "coinmagnetRange", number(row.coinmagnetRange));
    DataTable::Put(out, "pricesRaw", DataTable::Quote(JoinDash(row.pricesRaw, number)));
    DataTable::Put(out, "levelPriceMultiplyer", number(row.levelPriceMultiplyer));
    DataTable::Put(out, "iconName", DataTable::Quote(row.iconName));
    DataTable::Put(out, "weight", number(row.weight));
    return out + "}";
}

int Upgrade::getPrice(int tier, int taskSet, int storySets) const {
    if (!pricesRaw) {
        engine::Log::Warning("Prices is not initialized");
        return -1;
    }
    if (tier < 0 || tier >= int(pricesRaw->size())) return -1;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. With a base price of 1000, a multiplier of 50, taskSet 35 and
    // storySets 30, s is 30 and the price 2500.
    const int s = std::clamp(taskSet, 0, std::max(0, storySets));
    return (*pricesRaw)[tier] + levelPriceMultiplyer * s;
}

// An empty text counts as no translation, so the caller gets the plain title's key instead of a
// blank label.
LanguageKey Upgrade::GetName() const {
    if (nameTwoLines != LanguageKey::Null && !Strings::Instance().Get(nameTwoLines).empty())
        return nameTwoLines;
    return name;
}
