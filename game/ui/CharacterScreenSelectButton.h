#pragma once
// What the character screen's select button offers for the character and outfit shown: select it,
// buy it, collect more symbols, or first obtain the character. The rule depends only on the rows and
// the player's ownership, so it is kept apart from the widget that draws it and tested on its own.
// Ownership of the character comes first: no outfit, free or not, can be chosen for a character the
// player does not have.
#include <string>
#include <string_view>

#include "game/data/CharacterTheme.h"
#include "game/data/Characters.h"

class CharacterScreenSelectButton {
public:
    enum class ButtonState { buy = 0, select = 1, lockedTheme = 2, lockedSymbol = 3, unselect = 4 };
    enum class Icon { none, coin, key };

    // The character and outfit shown, and what the profile says about them.
    struct Shown {
        const Characters::Model* row = nullptr;
        const CharacterTheme* outfit = nullptr;  // nullptr for outfit 0 (the character's own look)
        bool characterOwned = false;
        bool outfitOwned = false;
        bool isCurrent = false;  // the profile's current character and outfit
        int collectedSymbols = 0;
    };
    struct Display {
        ButtonState state = ButtonState::buy;
        std::string label;
        Icon icon = Icon::none;
        std::string subLabel;  // the outfit's unlock text while the character is still to be obtained
        int price = 0;
    };

    static ButtonState StateFor(const Shown& shown);
    // The state with its texts (from the selected language) and icon.
    static Display Describe(const Shown& shown);
    static std::string_view ToString(ButtonState state);
    static Icon IconFor(Characters::UnlockType currency);
};
