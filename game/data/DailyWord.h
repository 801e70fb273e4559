#pragma once
// The daily word: the word of the day, whose letters the player collects one per pickup during
// runs, and the reward table "Text/dailyword" that pays a completed word by the number of days in a
// row (element 0 = the first day of a streak; a longer streak keeps the last reward). The letters,
// the streak and the payout live in the profile (so they are saved); this class picks the word for
// each UTC day from a short list, so every run of a day agrees, and hands it to the profile once a
// day. A service of the running world.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DailyWord {
public:
    enum class DailyWordRewardType : std::int32_t { Coins = 0, Chest = 1, Keys = 2 };
    // The mystery box kinds of a chest reward.
    enum class ChestType : std::int32_t { Normal = 0, Super = 1, Mini = 2 };
    struct DailyWordReward {
        DailyWordRewardType type = DailyWordRewardType::Coins;
        int Amount = 0;
        ChestType mysteryBoxType = ChestType::Normal;
    };

    static constexpr const char* path = "Text/dailyword";
    static DailyWord& Instance();

    // Reads "Text/dailyword". False (the table left as it was) when the text is missing, empty, not
    // a JSON array or an empty array; a field that cannot be read is logged (the element and
    // "Parse Error.") and stays 0.
    bool LoadFile();
    bool LoadText(std::string_view text);
    // The reward of 0-based streak day `dayIndex` (past the table: the last one); nothing when the
    // table is empty.
    std::optional<DailyWordReward> GetRewardForDay(int dayIndex) const;

    // Hands the day's word to the profile the first time it is asked for on a UTC day.
    void EnsureWord();
    // The first letter not yet collected, or 0 when the word is complete (or there is none).
    char16_t GetNewDailyLetter();
    // Collects the letter in the profile (which pays a completed word out).
    void PickedupLetter(char16_t letter);
    bool isDailyWordComplete() const;
    const std::string& dailyWord() const;
    std::uint32_t dailyWordUnlockedMask() const;

    std::vector<DailyWordReward> REWARDS;

private:
    bool _loaded = false;
    std::int64_t _wordDay = -1;  // the UTC day (since 1970) whose word the profile was given
};
