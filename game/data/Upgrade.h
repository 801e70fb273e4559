#pragma once
// One row of the upgrade table: durations per tier, prices per tier, spawn weights and texts of one
// power-up or consumable. Rows are made only by Parse, from the JSON text the table stores for them.
#include <optional>
#include <string>
#include <vector>

#include "game/text/LanguageKey.h"

class Upgrade {
public:
    LanguageKey name = LanguageKey::Null;
    LanguageKey nameTwoLines = LanguageKey::Null;
    LanguageKey description = LanguageKey::Null;
    LanguageKey mysteryBoxDescription = LanguageKey::Null;
    int numberOfTiers = 0;
    std::optional<std::vector<float>> durations;  // seconds per tier; none when the row has none
    float speed = 0;
    float landSpeed = 0;
    int spawnProbability = 0;
    int minimumMeters = 0;
    int coinmagnetRange = 0;
    std::optional<std::vector<int>> pricesRaw;
    int levelPriceMultiplyer = 0;
    std::string iconName;
    int weight = 0;

    // Parses one row; text that is not a JSON object gives a row of defaults. A malformed member
    // (wrong JSON kind, a number beyond 32 bits, an unknown text key, a member given twice) throws
    // DataTable::Error naming the member.
    static Upgrade Parse(const std::string& json);
    static std::string ToJson(const Upgrade& row);

    // Price of a tier: the base price plus levelPriceMultiplyer per storyline mission set reached
    // (taskSet clamped to 0..storySets); -1 with a warning when the row has no prices.
    int getPrice(int tier, int taskSet, int storySets) const;
    // The two-line title when the language has a text for it, else the title.
    LanguageKey GetName() const;
};
