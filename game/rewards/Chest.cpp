/*
 * Decides what a mystery box holds. LoadFile fills the prize tables, one list for each of three
 * boxes, and the character weights for symbol prizes. Roll first asks ScriptedReward, which counts
 * the opening in the profile and hands out fixed early prizes. After those, it filters the box's
 * table into working lists, draws an entry by weight, then an amount and, for symbols, a
 * character. The working lists are members that Roll reuses, so their contents last only until the
 * next Roll.
 */
#include "game/rewards/Chest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/Characters.h"
#include "game/data/DataTable.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"

using nlohmann::json;

namespace {

// Indexed both by the box's position in the prize table and by the Type cast to a number, so the
// order must match both.
constexpr std::array<const char*, 3> kBoxNames{"ordinary", "super", "mini"};
constexpr int kGrandPrizeCoins = 5000;  // a coin prize from this amount counts for the grand-prize mission

// Box and entry count from 0: box 1, entry 4 is reported as box 1 (super) entry 4.
std::string Where(std::size_t box, std::size_t entry) {
    return std::string("The mystery-box table \"") + Chest::kPrizePath + "\" box " + std::to_string(box) +
           " (" + (box < kBoxNames.size() ? kBoxNames[box] : "extra") + ") entry " + std::to_string(entry);
}

// One prize entry; a fault throws DataTable::Error naming the key.
Chest::PrizeEntry ParseEntry(const json& row, const std::string& where) {
    // The messages thrown here start with a verb or a key because LoadPrizeTables puts the box and
    // entry in front of them. One such error rejects the whole table, whereas an unknown key only
    // logs a warning.
    if (!row.is_object()) throw DataTable::Error("is not an object");
    Chest::PrizeEntry e;
    for (const auto& [key, value] : row.items()) {
        if (key == "itemType") {
            std::string name;
            DataTable::ReadString(row, "itemType", name);
            const auto type = ParseCelebrationRewardType(name);
            if (!type) throw DataTable::Error("\"itemType\": \"" + name + "\" is not a reward type");
            e.itemType = *type;
        } else if (key == "weight") {
            DataTable::ReadDecimal(row, "weight", e.weight);
        } else if (key == "min") {
            DataTable::ReadInt(row, "min", e.min);
        } else if (key == "max") {
            DataTable::ReadInt(row, "max", e.max);
        } else if (key == "powerupType") {
            std::string name;
            DataTable::ReadString(row, "powerupType", name);
            const auto type = ParsePropType(name);
            // The comparison accepts only the exact spelling that ToString gives, even if
            // ParsePropType is more lenient.
            if (!type || ToString(*type) != name)
                throw DataTable::Error("\"powerupType\": \"" + name + "\" is not a power-up");
            e.propType = *type;
        } else {
            engine::Log::Warning(where + ": unknown key \"" + key + "\" skipped");
        }
    }
    // Checked after the loop because it needs both itemType and powerupType, whichever key comes
    // first.
    if (e.itemType == CelebrationRewardType::powerup && !PlayerInfo::IsConsumable(e.propType))
        throw DataTable::Error("\"powerupType\": \"" + std::string(ToString(e.propType)) +
                               "\" is not a power-up the player can stock");
    // Written as a negation so that NaN, which fails every comparison, is also turned into 0. Draw
    // adds the weights up and needs a running sum that never falls.
    if (!(e.weight >= 0)) {
        engine::Log::Warning(where + ": \"weight\" below 0 counts as 0");
        e.weight = 0;
    }
    if (e.min > e.max) engine::Log::Warning(where + ": \"min\" above \"max\": the amount is always \"min\"");
    return e;
}

// The kinds Roll can complete: coins and keys need just an amount, a powerup also its type and a
// symbol its character.
bool Drawable(CelebrationRewardType t) {
    return t == CelebrationRewardType::coins || t == CelebrationRewardType::powerup ||
           t == CelebrationRewardType::symbol || t == CelebrationRewardType::keys;
}

// Leaves the origin at Notset. IsJackpot looks at the origin, so it returns false for such a
// reward until the origin is set.
CelebrationReward Make(CelebrationRewardType type, int amount) {
    CelebrationReward r;
    r.rewardType = type;
    r.amount = amount;
    return r;
}

}  // namespace

Chest& Chest::Instance() { return engine::World::Current().Service<Chest>(); }

bool Chest::LoadFile() {
    engine::World& world = engine::World::Current();
    const auto text = world.resources.LoadText(kPrizePath);
    bool ok = false;
    if (!text || text->empty())
        engine::Log::Error(std::string("The mystery-box table \"") + kPrizePath + "\" is missing or empty");
    else
        ok = LoadPrizeTables(*text);
    // Runs even when the prize table failed, and also with no text, since that case builds the
    // weights from the characters. The result of LoadFile tells only about the prize table.
    LoadSymbolWeights(world.resources.LoadText(kSymbolWeightPath));
    return ok;
}

// Replaces the tables as a whole or not at all: entries gather in a local array, and any failure
// returns before the members are touched. With fewer than three boxes the rest end up empty, and
// Roll then falls back to coins for them.
bool Chest::LoadPrizeTables(std::string_view text) {
    const std::string file = std::string("The mystery-box table \"") + kPrizePath + "\"";
    const auto parsed =
        DataTable::ParseOrReport(text, [&](const std::string& why) { engine::Log::Error(file + " " + why); });
    if (!parsed) return false;
    const json& table = *parsed;
    if (!table.is_array() || table.empty()) {
        engine::Log::Error(file + " is not a list of boxes");
        return false;
    }
    if (table.size() > _prizeTables.size())
        engine::Log::Warning(file + " holds " + std::to_string(table.size()) +
                             " boxes: the ones after the third are skipped");
    std::array<std::vector<PrizeEntry>, 3> tables;
    for (std::size_t box = 0; box < std::min(table.size(), tables.size()); ++box) {
        // Declared outside the try so that the catch can name the entry that failed; a fault in
        // the box itself is reported as entry 0.
        std::size_t entry = 0;
        try {
            // The table is nested text: a box is taken out as text and parsed into a list, and
            // each prize in that list is taken out and parsed again.
            const json entries = DataTable::Parse(DataTable::NestedText(table[box], "the box"));
            if (!entries.is_array()) throw DataTable::Error("is not a list of prizes");
            for (; entry < entries.size(); ++entry) {
                const std::string where = Where(box, entry);
                const PrizeEntry e =
                    ParseEntry(DataTable::Parse(DataTable::NestedText(entries[entry], "the prize")), where);
                // A well-formed prize of the wrong kind costs only itself, unlike a malformed one,
                // which throws and rejects the file.
                if (!Drawable(e.itemType)) {
                    engine::Log::Warning(where + ": \"itemType\" \"" + std::string(ToString(e.itemType)) +
                                         "\" cannot come out of a box; skipped");
                    continue;
                }
                tables[box].push_back(e);
            }
        } catch (const DataTable::Error& e) {
            engine::Log::Error(Where(box, entry) + ": " + e.what());
            return false;
        }
    }
    _prizeTables = std::move(tables);
    _loaded = true;
    ReserveDrawLists();
    return true;
}

void Chest::ReserveDrawLists() {
    std::size_t prizes = 0;
    // One list serves all three boxes, so it gets room for the largest. The character list can't
    // outgrow the weight table. Roll can then refill both without allocating.
    for (const auto& table : _prizeTables) prizes = std::max(prizes, table.size());
    _drawable.reserve(prizes);
    _accessible.reserve(_characterSymbolWeight.size());
}

// A missing or empty text rebuilds the weights from the character table, while a text that doesn't
// parse to a non-empty object leaves the current weights in place.
void Chest::LoadSymbolWeights(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        // Built from the character table: every character unlocked by symbols, weight 1.
        _characterSymbolWeight.clear();
        Characters& characters = Characters::Instance();
        for (const auto& [type, row] : characters.characterData)
            if (row.unlockType == Characters::UnlockType::symbols)
                _characterSymbolWeight.emplace_back(int(type), 1);
        ReserveDrawLists();
        return;
    }
    const std::string file = std::string("The symbol-weight table \"") + kSymbolWeightPath + "\"";
    // The ordered form keeps the characters in file order, which is the order PickCharacter walks,
    // so the same random number leads to the same character.
    std::optional<nlohmann::ordered_json> j;
    try {
        // A parse error is swallowed because j then stays empty and the check below reports it.
        j = nlohmann::ordered_json::parse(*text);
    } catch (const std::exception&) {
    }
    if (!j || !j->is_object() || j->empty()) {
        engine::Log::Warning(file + " is not a list of characters; the weights stay as they were");
        return;
    }
    std::vector<std::pair<int, int>> weights;
    for (const auto& [key, value] : j->items()) {
        const auto type = Characters::ParseCharacterType(key);
        // The integer test comes before the get calls, which read the value as a number. The upper
        // limit also makes the later conversion to int lossless. A weight of 0 is accepted here
        // and filtered out in Roll.
        if (!type || *type == Characters::CharacterType::none || !value.is_number_integer() ||
            value.get<long long>() < 0 || value.get<long long>() > 1000000) {
            engine::Log::Warning(file + " entry \"" + key +
                                 "\" skipped: a character name and a whole weight are expected");
            continue;
        }
        weights.emplace_back(int(*type), value.get<int>());
    }
    // Replaces the old list even if every entry was skipped; with an empty list Roll leaves symbol
    // prizes out of the draw.
    _characterSymbolWeight = std::move(weights);
    ReserveDrawLists();
}

// Only coins from a Chest or SuperChest can qualify, each against its own threshold; a coin prize
// from a ChestMini never does.
bool Chest::IsJackpot(const CelebrationReward& r) {
    if (r.rewardType != CelebrationRewardType::coins) return false;
    return (r.CelebrationRewardOrigin == CelebrationRewardOrigin::Chest && r.amount >= chestGreatAmount) ||
           (r.CelebrationRewardOrigin == CelebrationRewardOrigin::SuperChest &&
            r.amount >= superchestGreatAmount);
}

// Changes the profile's counters and flags, so it must run once per opening. An empty result means
// the prize is to be drawn from the table.
std::optional<CelebrationReward> Chest::ScriptedReward(Type type) {
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (type) {
        case Type::Normal: {
            // The count includes this opening. A fresh profile gets 1000 coins, one symbol, two
            // score boosters and then, on the fourth opening, one key; from the fifth on the table
            // decides.
            const int opened = profile.amountOfChestesOpened() + 1;
            profile.SetAmountOfChestesOpened(opened);
            if (opened == 1) return Make(CelebrationRewardType::coins, 1000);
            if (opened == 2) {
                CelebrationReward r = Make(CelebrationRewardType::symbol, 1);
                // Character 6 is the usual gift; 8 takes its place when the collection of 6 is
                // already complete.
                r.characterType = profile.IsCollectionComplete(6) ? 8 : 6;
                return r;
            }
            if (opened == 3) {
                CelebrationReward r = Make(CelebrationRewardType::powerup, 2);
                r.powerupType = PropType::scorebooster;
                return r;
            }
            if (!profile.hasReceivedFirstMBKey()) {
                profile.SetHasReceivedFirstMBKey(true);
                return Make(CelebrationRewardType::keys, 1);
            }
            return std::nullopt;
        }
        case Type::Super:
            // The opening that gives the keys returns before the counter is raised, so it is not
            // part of the count.
            if (!profile.hasReceivedFirstSMBKey()) {
                profile.SetHasReceivedFirstSMBKey(true);
                return Make(CelebrationRewardType::keys, 2);
            }
            profile.SetAmountOfSuperChestesOpened(profile.amountOfSuperChestesOpened() + 1);
            return std::nullopt;
        case Type::Mini: {
            const int opened = profile.amountOfMiniChestesOpened() + 1;
            profile.SetAmountOfMiniChestesOpened(opened);
            if (opened == 1) {
                CelebrationReward r = Make(CelebrationRewardType::powerup, 1);
                r.powerupType = PropType::scorebooster;
                return r;
            }
            if (opened == 2) return Make(CelebrationRewardType::keys, 1);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Picks an entry with a chance proportional to its weight, or null for an empty list. With weights
// 50, 30 and 20 and a random value of 0.65 the target is 65; the running sums are 50 and then 80,
// so the second entry is returned.
const Chest::PrizeEntry* Chest::Draw(const std::vector<const PrizeEntry*>& entries) {
    if (entries.empty()) return nullptr;
    float total = 0;
    for (const PrizeEntry* e : entries) total += e->weight;
    const float target = total * engine::World::Current().random.value();
    float sum = 0;
    for (const PrizeEntry* e : entries) {
        sum += e->weight;
        if (sum >= target) return e;
    }
    // Rounding left the running sum just short of the target: the last entry that can come up.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->weight > 0) return *it;
    return entries.back();
}

// The list must not be empty, which Roll ensures by admitting symbol prizes only when it has
// characters. With weights 1, 1 and 2 and n = 2, the sums 1, 2 and 4 are compared with 3, so the
// third character is picked. The sums are 64-bit, and the total is capped to fit the int that
// Range takes.
int Chest::PickCharacter(const std::vector<std::pair<int, int>>& accessible) {
    long long total = 0;
    for (const auto& [type, weight] : accessible) total += weight;
    const int n = engine::World::Current().random.Range(0, int(std::min<long long>(total, 0x7fffffff)));
    long long sum = 0;
    for (const auto& [type, weight] : accessible) {
        sum += weight;
        if (sum >= n + 1) return type;
    }
    return accessible.back().first;
}

std::optional<CelebrationReward> Chest::Roll(Type type) {
    // Checked before anything else, so a bad type neither counts as an opening nor indexes past
    // the three boxes.
    if (int(type) < 0 || int(type) > 2) return std::nullopt;
    // Scripted prizes return here, before the draws below and the grand-prize report.
    if (std::optional<CelebrationReward> scripted = ScriptedReward(type)) return scripted;
    PlayerInfo& profile = PlayerInfo::Instance();
    // Characters whose symbols still count toward an unlock; a weight of 0 never comes up.
    _accessible.clear();
    for (const auto& [character, weight] : _characterSymbolWeight)
        if (weight > 0 && profile.IsSymbolUseful(character)) _accessible.emplace_back(character, weight);
    // Symbol prizes with no useful symbol left are taken out of the draw, so it cannot spin.
    _drawable.clear();
    // Stores pointers into _prizeTables, which the next successful load invalidates; this is why
    // the list is rebuilt on each roll.
    for (const PrizeEntry& e : _prizeTables[std::size_t(type)])
        if (e.itemType != CelebrationRewardType::symbol || !_accessible.empty()) _drawable.push_back(&e);
    const PrizeEntry* entry = Draw(_drawable);
    // Reached when the box's table is empty or held only symbols and none is useful now.
    if (!entry) {
        engine::Log::Warning(std::string("The ") + kBoxNames[std::size_t(type)] +
                             " mystery box has no prize to draw: it holds " + std::to_string(kFallbackCoins) +
                             " coins");
        return Make(CelebrationRewardType::coins, kFallbackCoins);
    }
    // The amount is drawn after the entry and before the character. Changing this order would
    // change the prizes that a given random sequence produces.
    const int amount = engine::World::Current().random.Range(entry->min, entry->max);
    CelebrationReward r = Make(entry->itemType, amount);
    switch (entry->itemType) {
        case CelebrationRewardType::powerup: r.powerupType = entry->propType; break;
        case CelebrationRewardType::symbol: r.characterType = PickCharacter(_accessible); break;
        default: break;
    }
    // Reported last: a mission it completes may draw another box, which refills the working lists.
    if (entry->itemType == CelebrationRewardType::coins && amount >= kGrandPrizeCoins)
        TasksManager::Instance().PlayerDidThis(TaskTarget::ChestGrandPrize, 1);
    return r;
}
