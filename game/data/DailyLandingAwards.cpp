/*
 * Turns a JSON array of strings, each itself holding one award as JSON text, into a vector indexed
 * by day, and writes it back in the same form. LoadFile fetches the text and hands it to LoadText,
 * which has each award parse its own string and swaps the finished list in at the end. The day
 * look-up triggers the load itself if nothing has tried one yet.
 */
#include "game/data/DailyLandingAwards.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"

namespace {

// The position of a name is the value of its enumerator: ReadName casts the index to the enum and
// ToJson indexes with the enum, so both lists must follow the enum order.
constexpr const char* kTypeNames[] = {"Coins", "Chest", "Keys"};
constexpr const char* kChestNames[] = {"Normal", "Super", "Mini"};

// An absent member counts as success and leaves `out` alone, so the caller's default stands. A
// value that is not a string, or a name not in the list, gives false, also with `out` unchanged.
template <typename E, std::size_t N>
bool ReadName(const nlohmann::json& row, const char* key, const char* const (&names)[N], E& out) {
    const nlohmann::json* v = DataTable::Member(row, key);
    if (!v) return true;
    if (v->is_string())
        for (std::size_t i = 0; i < N; ++i)
            if (v->get<std::string>() == names[i]) {
                out = E(i);
                return true;
            }
    return false;
}

}  // namespace

DailyLandingAward& DailyLandingAward::Parse(const std::string& json) {
    std::optional<nlohmann::json> row;
    try {
        // TryParse throws for a member given twice; that row is then treated like text that is not
        // JSON, and the award keeps its defaults.
        row = DataTable::TryParse(json);
    } catch (const DataTable::Error&) {
        row.reset();
    }
    if (!row || !row->is_object()) {
        engine::Log::Error(json + "Parse Error.");
        return *this;
    }
    bool ok = ReadName(*row, "type", kTypeNames, type);
    // ReadName stands before `&& ok` so that it still runs when the type was bad. With the
    // operands swapped, a bad type would skip the chest type.
    ok = ReadName(*row, "chestType", kChestNames, chestType) && ok;
    try {
        // A missing Amount returns false without throwing and is not an error. For
        // {"type":"Chest","Amount":2.5} the type becomes Chest, Amount stays 1 and the row is
        // logged.
        DataTable::ReadInt(*row, "Amount", Amount);
    } catch (const DataTable::Error&) {
        ok = false;
    }
    if (!ok) engine::Log::Error(json + "Parse Error.");
    return *this;
}

std::string DailyLandingAward::ToJson() const {
    std::string out = "{";
    DataTable::Put(out, "type", DataTable::Quote(kTypeNames[int(type)]));
    DataTable::Put(out, "Amount", std::to_string(Amount));
    DataTable::Put(out, "chestType", DataTable::Quote(kChestNames[int(chestType)]));
    return out + "}";
}

DailyLandingAwards& DailyLandingAwards::Instance() {
    return engine::World::Current().Service<DailyLandingAwards>();
}

bool DailyLandingAwards::LoadFile() {
    // Set before reading, so that a missing text is not looked for again on each look-up.
    _loaded = true;
    const auto text = engine::World::Current().resources.LoadText(path);
    if (!text) {
        engine::Log::Error(std::string(path) + " is missing");
        return false;
    }
    return LoadText(*text);
}

bool DailyLandingAwards::LoadText(std::string_view text) {
    _loaded = true;
    std::optional<nlohmann::json> table;
    try {
        table = DataTable::TryParse(text);
    } catch (const DataTable::Error&) {
        table.reset();
    }
    if (!table || !table->is_array() || table->empty()) {
        engine::Log::Error(std::string(path) + ": the table is not a JSON array of awards");
        return false;
    }
    std::vector<DailyLandingAward> read;
    for (const nlohmann::json& element : *table) {
        DailyLandingAward award;
        if (element.is_string())
            award.Parse(element.get<std::string>());
        else
            engine::Log::Error(std::string(path) + ": day " + std::to_string(read.size() + 1) +
                               " is not a string holding JSON text");
        // A bad element is still stored, with defaults, because the position is the day number:
        // dropping the second of three would make day 3 pay as day 2.
        read.push_back(award);
    }
    awards = std::move(read);
    return true;
}

const DailyLandingAward* DailyLandingAwards::GetDailyLandingAwardByID(int dayId) {
    if (!_loaded) LoadFile();
    if (dayId < 1 || dayId > int(awards.size())) return nullptr;
    // The pointer goes into `awards`, so a later successful load leaves it dangling. Day 1 is
    // element 0.
    return &awards[std::size_t(dayId - 1)];
}

std::string DailyLandingAwards::ToText() const {
    nlohmann::json list = nlohmann::json::array();
    // Each award is added as a string, not as an object, since LoadText accepts only string
    // elements.
    for (const DailyLandingAward& a : awards) list.push_back(a.ToJson());
    return list.dump() + "\n";
}
