#pragma once
// What the profile needs to know about the character roster: how many characters there are, their
// stored names, prices and unlock rules, and how many custom outfits each has. One narrow door onto
// the character table, so the profile's rules read the same whichever table stands behind them.
// Counting and naming need only the roster's names; prices, unlock rules and outfits read the tables.
#include <optional>
#include <string_view>

#include "game/data/Characters.h"

class ProfileCharacters {
public:
    // Number of character types with a symbol counter (the roster's size).
    static int Count() { return Characters::kCharacterCount; }
    static bool IsValid(int characterType) {
        return characterType >= 0 && characterType < Characters::kCharacterCount;
    }
    // The stored name of a character type ("" for a value without one).
    static std::string_view Name(int characterType) {
        return IsValid(characterType) ? Characters::ToString(Characters::CharacterType(characterType)) : "";
    }
    // Exact name; nothing for an unknown one.
    static std::optional<int> Parse(std::string_view name) {
        const auto type = Characters::ParseCharacterType(name);
        if (!type || *type == Characters::CharacterType::none) return std::nullopt;
        return int(*type);
    }
    // Symbols (or coins, or keys) the character costs.
    static int Price(int characterType);
    // Owned from the start.
    static bool IsFree(int characterType);
    // Number of custom outfits (outfit 0, the default look, not counted).
    static int CustomOutfitCount(int characterType);
};
