/*
 * Chooses a word from the current UTC day number and passes it with the seconds left in that day
 * to the player profile, which keeps the letters collected. The calls that offer or collect a
 * letter go through EnsureWord first, so a change of day takes effect there; the const getters
 * just report what the profile holds. EnsureWord also loads the reward table if needed, and
 * GetRewardForDay reads that table without loading it.
 */
#include "game/data/DailyWord.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataTable.h"
#include "game/profile/PlayerInfo.h"

namespace {

// The word is chosen by day number modulo the length of this list, so adding, removing or moving
// an entry changes the word of days already under way.
const char* const kWords[] = {"RAIL", "TRAIN", "COINS", "JUMP", "TRACK", "GUARD", "SPRAY"};

// True when the member is absent or its name is known; false for a non-string or an unknown name,
// with `out` untouched.
template <typename E>
bool ReadName(const nlohmann::json& row, const char* member,
              std::initializer_list<std::pair<const char*, E>> names, E& out) {
    const nlohmann::json* v = DataTable::Member(row, member);
    if (!v) return true;
    if (!v->is_string()) return false;
    for (const auto& [name, value] : names)
        if (v->get<std::string>() == name) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace

DailyWord& DailyWord::Instance() { return engine::World::Current().Service<DailyWord>(); }

bool DailyWord::LoadFile() {
    const auto text = engine::World::Current().resources.LoadText(path);
    if (!text) {
        engine::Log::Error(std::string("The daily word rewards \"") + path + "\" are missing");
        return false;
    }
    return LoadText(*text);
}

bool DailyWord::LoadText(std::string_view text) {
    _loaded = true;
    const auto table = DataTable::TryParse(text);
    if (!table || !table->is_array() || table->empty()) {
        engine::Log::Error(std::string("The daily word rewards \"") + path + "\" are not a list of rewards");
        return false;
    }
    std::vector<DailyWordReward> rewards;
    for (const nlohmann::json& element : *table) {
        DailyWordReward r;
        // Kept for the log message: the row's own text, or the JSON form of an element that is not
        // a string.
        const std::string json = element.is_string() ? element.get<std::string>() : element.dump();
        const auto row = element.is_string() ? DataTable::TryParse(json) : std::nullopt;
        bool ok = row && row->is_object();
        if (ok) {
            using T = DailyWordRewardType;
            using C = ChestType;
            if (!ReadName(*row, "type",
                          {std::pair{"Coins", T::Coins}, {"Chest", T::Chest}, {"Keys", T::Keys}}, r.type)) {
                r.type = T::Coins;
                ok = false;
            }
            // The presence check keeps a missing Amount from counting as a fault; it stays 0 and
            // nothing is logged.
            if (DataTable::Member(*row, "Amount")) try {
                    if (!DataTable::ReadInt(*row, "Amount", r.Amount)) ok = false;
                } catch (const std::exception&) {
                    r.Amount = 0;
                    ok = false;
                }
            if (!ReadName(*row, "mysteryBoxType",
                          {std::pair{"Normal", C::Normal}, {"Super", C::Super}, {"Mini", C::Mini}},
                          r.mysteryBoxType)) {
                r.mysteryBoxType = C::Normal;
                ok = false;
            }
        }
        if (!ok) engine::Log::Error(json + "Parse Error.");
        // A faulty row is stored too, with defaults in its bad fields, so later rewards keep their
        // streak day.
        rewards.push_back(r);
    }
    REWARDS = std::move(rewards);
    return true;
}

std::optional<DailyWord::DailyWordReward> DailyWord::GetRewardForDay(int dayIndex) const {
    // Must come before the clamp, which is undefined when its upper bound, here -1, is below its
    // lower. With three rewards, index 5 gives element 2 and index -1 gives element 0.
    if (REWARDS.empty()) return std::nullopt;
    const int last = int(REWARDS.size()) - 1;
    return REWARDS[std::size_t(std::clamp(dayIndex, 0, last))];
}

void DailyWord::EnsureWord() {
    using namespace std::chrono;
    const std::int64_t seconds =
        duration_cast<std::chrono::seconds>(engine::World::Current().clock.UtcNow().time_since_epoch())
            .count();
    // Division in C++ rounds toward zero, so times before 1970 are shifted to round down: -1 gives
    // (-1 - 86399) / 86400 = -1, not 0.
    const std::int64_t day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    if (day == _wordDay) return;
    _wordDay = day;
    if (!_loaded) LoadFile();
    const std::int64_t n = std::int64_t(sizeof(kWords) / sizeof(kWords[0]));
    // Between 1 and 86400. At second 90000 the day is 1, so 2 * 86400 - 90000 = 82800 seconds
    // remain.
    const double secondsLeft = double((day + 1) * 86400 - seconds);
    // The added n keeps the index from going negative for negative days. Day 20000 with seven
    // words gives 20000 % 7 = 1, "TRAIN".
    PlayerInfo::Instance().InitDailyWord(kWords[std::size_t((day % n + n) % n)], secondsLeft);
}

const std::string& DailyWord::dailyWord() const { return PlayerInfo::Instance().dailyWord(); }

std::uint32_t DailyWord::dailyWordUnlockedMask() const {
    return PlayerInfo::Instance().dailyWordUnlockedMask();
}

char16_t DailyWord::GetNewDailyLetter() {
    EnsureWord();
    return PlayerInfo::Instance().GetNewDailyLetter();
}

void DailyWord::PickedupLetter(char16_t letter) {
    // Past midnight the profile is given the new word before the letter, so a letter is counted
    // toward the current day's word.
    EnsureWord();
    PlayerInfo::Instance().PickedupLetter(letter);
}

bool DailyWord::isDailyWordComplete() const { return PlayerInfo::Instance().isDailyWordComplete(); }
