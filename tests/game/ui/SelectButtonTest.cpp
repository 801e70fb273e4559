/*
 * Runs the static Describe of the character and helmet select buttons over tables of cases and
 * checks what a player would read on the button. Each case hands Describe a Shown value, a plain
 * set of facts about the displayed item and its ownership, and gets back a Display with the state
 * and texts. No button or screen is built for this. The world from the fixture matters for its
 * log, where the character button reports a state it cannot handle.
 */
#include <gtest/gtest.h>

#include "game/ui/CharacterScreenSelectButton.h"
#include "game/ui/HelmetSelectButton.h"
#include "support/WorldFixture.h"

class SelectButtonTest : public WorldFixture {};

TEST_F(SelectButtonTest, CharacterButtonPutsOwnershipFirst) {
    using B = CharacterScreenSelectButton;
    using S = B::ButtonState;
    using U = Characters::UnlockType;
    // Fills just the fields these cases vary, the unlock type and the price; the rest of the model
    // keeps its defaults.
    auto row = [](U unlock, int price) {
        Characters::Model m;
        m.unlockType = unlock;
        m.Price = price;
        return m;
    };
    // The description key is what becomes the button's second line when the outfit is locked
    // behind its character.
    auto outfit = [](U unlock, int price) {
        CharacterTheme t;
        t.unlockType = unlock;
        t.price = price;
        t.unlockDescription = LanguageKey::CHARACTER_THEME_UNLOCK_CHARACTER_FIRST;
        return t;
    };
    // The cases keep pointers to these rows and outfits, so they need names and must outlive the
    // table.
    const Characters::Model freeRow = row(U::free, 0), coinsRow = row(U::coins, 1000),
                            keysRow = row(U::keys, 15), symbolsRow = row(U::symbols, 30);
    const CharacterTheme coinsOutfit = outfit(U::coins, 2500), keysOutfit = outfit(U::keys, 20),
                         freeOutfit = outfit(U::free, 0);
    // Read Shown in this order: character, outfit, character owned, outfit owned, currently
    // selected, symbols collected. Trailing values left out take their defaults, so the symbols
    // case has to spell out two false values to reach its 12.
    struct Case {
        const char* what;
        B::Shown shown;
        S state;
        const char* label;
        B::Icon icon;
    };
    const Case cases[] = {
        {"free character, nothing collected", {&freeRow, nullptr, false}, S::select, "Select", B::Icon::none},
        {"owned and current", {&coinsRow, nullptr, true, false, true}, S::select, "Selected", B::Icon::none},
        {"coins character to buy", {&coinsRow, nullptr, false}, S::buy, "1000", B::Icon::coin},
        {"keys character to buy", {&keysRow, nullptr, false}, S::buy, "15", B::Icon::key},
        {"symbols still to collect",
         {&symbolsRow, nullptr, false, false, false, 12},
         S::lockedSymbol,
         "12/30",
         B::Icon::none},
        {"owned keys character, coins outfit", {&keysRow, &coinsOutfit, true}, S::buy, "2500", B::Icon::coin},
        {"owned character, owned outfit",
         {&keysRow, &coinsOutfit, true, true},
         S::select,
         "Select",
         B::Icon::none},
        {"owned character, free outfit", {&coinsRow, &freeOutfit, true}, S::select, "Select", B::Icon::none},
        {"unowned character, coins outfit",
         {&coinsRow, &coinsOutfit, false},
         S::lockedTheme,
         "2500",
         B::Icon::coin},
        {"unowned character, keys outfit",
         {&symbolsRow, &keysOutfit, false},
         S::lockedTheme,
         "20",
         B::Icon::key},
        {"unowned character, free outfit",
         {&coinsRow, &freeOutfit, false},
         S::lockedTheme,
         "0",
         B::Icon::none},
    };
    for (const Case& c : cases) {
        const B::Display d = B::Describe(c.shown);
        EXPECT_EQ(B::ToString(d.state), B::ToString(c.state)) << c.what;
        EXPECT_EQ(d.label, c.label) << c.what;
        EXPECT_EQ(d.icon, c.icon) << c.what;
        // The second line must be there for lockedTheme and empty in the other states, so both
        // directions are checked with one comparison.
        EXPECT_EQ(d.subLabel.empty(), c.state != S::lockedTheme) << c.what;
    }
    EXPECT_EQ(B::Describe({&coinsRow, &coinsOutfit, false}).subLabel, "UNLOCK THE CHARACTER FIRST");
    // With no character at all, Describe still returns a state, unselect, and leaves a line in the
    // log.
    EXPECT_EQ(B::Describe({}).state, S::unselect);
    EXPECT_TRUE(world().log.Contains("No handler for button state: unselect"));
}

TEST_F(SelectButtonTest, HelmetButtonNeverSellsAnOwnedThemeAndGivesFreeHelmetsAway) {
    using B = HelmetSelectButton;
    using S = B::ButtonState;
    using P = B::Purchase;
    using U = Helmets::UnlockType;
    auto helm = [](U unlock, int price) {
        Helmets::Helm h;
        h.unlockType = unlock;
        h.price = price;
        return h;
    };
    // One theme serves all the cases; its price of 20 differs from every helmet price, so a mix-up
    // of the two shows.
    HelmetThemes::HelmetTheme theme;
    theme.unlockType = U::keys;
    theme.price = 20;
    const Helmets::Helm coins = helm(U::coins, 1500), freeHelm = helm(U::free, 0), keys = helm(U::keys, 10);
    // Shown lists helmet, theme index, theme, helmet unlocked, theme owned, theme active and
    // currently equipped. Cases without a theme use index 0 and a null theme.
    struct Case {
        const char* what;
        B::Shown shown;
        S state;
        P purchase;
        int price;
        const char* label;
    };
    const Case cases[] = {
        {"unlocked helmet, current",
         {&coins, 0, nullptr, true, false, false, true},
         S::select,
         P::none,
         0,
         "Selected"},
        {"unlocked helmet", {&coins, 0, nullptr, true}, S::select, P::none, 0, "Select"},
        {"unlocked helmet, owned active theme",
         {&coins, 1, &theme, true, true, true},
         S::select,
         P::none,
         0,
         "Turn off"},
        {"unlocked helmet, owned theme",
         {&coins, 1, &theme, true, true, false},
         S::select,
         P::none,
         0,
         "Turn on"},
        {"unlocked helmet, theme to buy", {&coins, 2, &theme, true, false}, S::buy, P::theme, 20, "20"},
        {"locked coins helmet", {&coins, 0, nullptr, false}, S::buy, P::helmet, 1500, "1500"},
        {"locked keys helmet", {&keys, 0, nullptr, false}, S::buy, P::helmet, 10, "10"},
        {"locked free helmet", {&freeHelm, 0, nullptr, false}, S::buy, P::helmet, 0, "Free"},
        {"locked helmet, owned theme", {&coins, 1, &theme, false, true}, S::buy, P::helmet, 1500, "1500"},
        {"locked helmet, theme not owned",
         {&coins, 1, &theme, false, false},
         S::lockedTheme,
         P::none,
         20,
         "Unlock the helmet first"},
    };
    for (const Case& c : cases) {
        const B::Display d = B::Describe(c.shown);
        EXPECT_EQ(B::ToString(d.state), B::ToString(c.state)) << c.what;
        // The purchase tells what a press would pay for. A locked helmet with a theme not owned
        // shows price 20 but purchase none, while a free helmet is still a helmet purchase, at
        // price 0.
        EXPECT_EQ(d.purchase, c.purchase) << c.what;
        EXPECT_EQ(d.price, c.price) << c.what;
        EXPECT_EQ(d.label, c.label) << c.what;
    }
}
