#pragma once
// The daily landing awards "Text/dailyLanding": what each day of a log-in streak pays (day 1 is the
// first award). A service of the running world, read once at start-up.
#include <string>
#include <string_view>
#include <vector>

class DailyLandingAward {
public:
    enum class DailyLandingRewardType { Coins = 0, Chest = 1, Keys = 2 };
    // The mystery box kinds of a chest award.
    enum class ChestType { Normal = 0, Super = 1, Mini = 2 };

    DailyLandingRewardType type = DailyLandingRewardType::Coins;
    int Amount = 1;
    ChestType chestType = ChestType::Normal;

    // Fills the award from one row; an unknown name is logged (the row text and "Parse Error.") and
    // keeps the field as it was.
    DailyLandingAward& Parse(const std::string& json);
    std::string ToJson() const;
};

class DailyLandingAwards {
public:
    static constexpr const char* path = "Text/dailyLanding";
    static DailyLandingAwards& Instance();

    // False (and the table left as it was) when the text is missing, not a JSON array or empty.
    bool LoadFile();
    bool LoadText(std::string_view text);
    // The award of 1-based day dayId, nullptr outside 1..the number of awards.
    const DailyLandingAward* GetDailyLandingAwardByID(int dayId);
    std::string ToText() const;

    std::vector<DailyLandingAward> awards;

private:
    bool _loaded = false;
};
