#include "game/data/Upgrade.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <stdexcept>

#include "engine/core/Log.h"

namespace {

using nlohmann::json;

std::vector<std::string> SplitDash(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return parts;
}

// A whole number or a decimal written as text; anything else is a bad row.
template <typename T>
T ParseNumber(const std::string& text, const char* member) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw std::runtime_error(std::string(std::is_integral_v<T> ? "Bad integer in \"" : "Bad decimal in \"") +
                                 member + "\"");
    return value;
}

float ParseDecimal(const std::string& text, const char* member) { return ParseNumber<float>(text, member); }
int ParseInteger(const std::string& text, const char* member) { return ParseNumber<int>(text, member); }

const json* Member(const json& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

void ReadText(const json& row, const char* key, std::string& out) {
    if (const json* m = Member(row, key)) {
        if (!m->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text key");
        out = m->get<std::string>();
    }
}

void ReadInt(const json& row, const char* key, int& out) {
    if (const json* m = Member(row, key)) {
        if (!m->is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" is not an integer");
        out = int(m->get<long long>());
    }
}

void ReadDecimal(const json& row, const char* key, float& out) {
    if (const json* m = Member(row, key)) {
        if (!m->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a decimal text");
        out = ParseDecimal(m->get<std::string>(), key);
    }
}

template <typename T, typename F>
void ReadList(const json& row, const char* key, std::optional<std::vector<T>>& out, F parse) {
    const json* m = Member(row, key);
    if (!m) return;
    if (!m->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a list text");
    const std::string text = m->get<std::string>();
    if (text.empty()) return;
    std::vector<T> values;
    for (const std::string& part : SplitDash(text)) values.push_back(parse(part, key));
    out = std::move(values);
}

template <typename T>
std::string JoinDash(const std::optional<std::vector<T>>& values) {
    std::string text;
    if (!values) return text;
    for (std::size_t i = 0; i < values->size(); ++i) {
        if (i) text += '-';
        json v = (*values)[i];
        text += v.dump();
    }
    return text;
}

std::string DecimalText(float v) {
    json j = v;
    return j.dump();
}

}  // namespace

Upgrade Upgrade::Parse(const std::string& text) {
    Upgrade row;
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return row;
    ReadText(j, "name", row.name);
    ReadText(j, "nameTwoLines", row.nameTwoLines);
    ReadText(j, "description", row.description);
    ReadText(j, "mysteryBoxDescription", row.mysteryBoxDescription);
    ReadInt(j, "numberOfTiers", row.numberOfTiers);
    ReadList<float>(j, "durations", row.durations, ParseDecimal);
    ReadDecimal(j, "speed", row.speed);
    ReadDecimal(j, "landSpeed", row.landSpeed);
    ReadInt(j, "spawnProbability", row.spawnProbability);
    ReadInt(j, "minimumMeters", row.minimumMeters);
    ReadInt(j, "coinmagnetRange", row.coinmagnetRange);
    ReadList<int>(j, "pricesRaw", row.pricesRaw, ParseInteger);
    ReadInt(j, "levelPriceMultiplyer", row.levelPriceMultiplyer);
    ReadText(j, "iconName", row.iconName);
    ReadInt(j, "weight", row.weight);
    return row;
}

std::string Upgrade::ToJson(const Upgrade& row) {
    // nlohmann keeps members sorted unless ordered; build the text by hand to keep the authored order.
    std::string out = "{";
    auto put = [&out](const char* key, const json& value) {
        if (out.size() > 1) out += ',';
        out += json(key).dump() + ':' + value.dump();
    };
    put("name", row.name);
    put("nameTwoLines", row.nameTwoLines);
    put("description", row.description);
    put("mysteryBoxDescription", row.mysteryBoxDescription);
    put("numberOfTiers", row.numberOfTiers);
    put("durations", JoinDash(row.durations));
    put("speed", DecimalText(row.speed));
    put("landSpeed", DecimalText(row.landSpeed));
    put("spawnProbability", row.spawnProbability);
    put("minimumMeters", row.minimumMeters);
    put("coinmagnetRange", row.coinmagnetRange);
    put("pricesRaw", JoinDash(row.pricesRaw));
    put("levelPriceMultiplyer", row.levelPriceMultiplyer);
    put("iconName", row.iconName);
    put("weight", row.weight);
    return out + "}";
}

int Upgrade::getPrice(int tier, int taskSet, int storySets) const {
    if (!pricesRaw) {
        engine::Log::Warning("Prices is not initialized");
        return -1;
    }
    if (tier < 0 || tier >= int(pricesRaw->size())) return -1;
    const int s = std::clamp(taskSet, 0, std::max(0, storySets));
    return (*pricesRaw)[tier] + levelPriceMultiplyer * s;
}

