#pragma once
// What the helmet screen's button offers for the helmet shown and its theme number t (0 is the
// helmet itself): select it or switch a theme on and off, buy it, or first obtain the helmet. Kept
// apart from the widget that draws it so the rule is tested on its own. A locked free helmet costs
// nothing, and a theme the player owns is never offered for sale again: with the helmet still
// locked, the button offers the helmet.
#include <string>
#include <string_view>

#include "game/data/HelmetThemes.h"
#include "game/data/Helmets.h"

class HelmetSelectButton {
public:
    enum class ButtonState { buy = 0, select = 1, lockedTheme = 2 };
    enum class Purchase { none, helmet, theme };
    enum class Icon { none, coin, key };

    struct Shown {
        const Helmets::Helm* row = nullptr;
        int themeNumber = 0;
        const HelmetThemes::HelmetTheme* theme = nullptr;  // theme number t, or nullptr for t = 0
        bool helmetUnlocked = false;
        bool themeOwned = false;
        bool themeActive = false;
        bool isCurrentHelmet = false;
    };
    struct Display {
        ButtonState state = ButtonState::buy;
        Purchase purchase = Purchase::none;  // what pressing the button buys
        int price = 0;
        Icon icon = Icon::none;
        std::string label;
    };

    static ButtonState StateFor(const Shown& shown);
    static Display Describe(const Shown& shown);
    static std::string_view ToString(ButtonState state);
    static Icon IconFor(Helmets::UnlockType currency);
};
