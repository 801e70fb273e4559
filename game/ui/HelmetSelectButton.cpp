/*
 * Works out what the select button displays from the facts about one helmet and theme. StateFor
 * picks the state, and Describe then fills in the label, price, icon and purchase target that go
 * with it. Nothing is kept between calls, so the caller passes a fresh Shown whenever ownership or
 * selection changes.
 */
#include "game/ui/HelmetSelectButton.h"

#include "game/text/Strings.h"

using Unlock = Helmets::UnlockType;

HelmetSelectButton::ButtonState HelmetSelectButton::StateFor(const Shown& s) {
    // A theme number without a theme row counts as the helmet itself, so the later states can rely
    // on a theme being there.
    const bool helmetOnly = s.themeNumber == 0 || !s.theme;
    if (s.helmetUnlocked) return helmetOnly || s.themeOwned ? ButtonState::select : ButtonState::buy;
    // With the helmet locked, an owned theme 2 gives buy, meaning the helmet, while an unowned one
    // gives lockedTheme.
    return helmetOnly || s.themeOwned ? ButtonState::buy : ButtonState::lockedTheme;
}

HelmetSelectButton::Icon HelmetSelectButton::IconFor(Helmets::UnlockType currency) {
    switch (currency) {
        case Unlock::coins: return Icon::coin;
        case Unlock::keys: return Icon::key;
        default: return Icon::none;
    }
}

HelmetSelectButton::Display HelmetSelectButton::Describe(const Shown& s) {
    Display d;
    d.state = StateFor(s);
    Strings& strings = Strings::Instance();
    const bool helmetOnly = s.themeNumber == 0 || !s.theme;
    switch (d.state) {
        case ButtonState::select:
            if (helmetOnly)
                d.label = strings.Get(s.isCurrentHelmet ? LanguageKey::HELMET_SELECT_BUTTON_SELECTED
                                                        : LanguageKey::HELMET_SELECT_BUTTON_SELECT);
            else
                d.label = strings.Get(s.themeActive ? LanguageKey::HELMET_SELECT_BUTTON_DEACTIVATE
                                                    : LanguageKey::HELMET_SELECT_BUTTON_ACTIVATE);
            break;
        case ButtonState::buy: {
            // The helmet itself while it is locked (also behind an owned theme), else the theme.
            const bool buyHelmet = !s.helmetUnlocked || helmetOnly;
            d.purchase = buyHelmet ? Purchase::helmet : Purchase::theme;
            // When the theme is bought, helmetOnly is false, so s.theme is not null here. A
            // missing helmet row is treated as alwaysUnlocked and so costs nothing.
            const Unlock currency =
                buyHelmet ? (s.row ? s.row->unlockType : Unlock::alwaysUnlocked) : s.theme->unlockType;
            const bool costsNothing = currency == Unlock::free || currency == Unlock::alwaysUnlocked;
            // The currency decides first: a price left in the row of a free item is ignored.
            d.price = costsNothing ? 0 : (buyHelmet ? (s.row ? s.row->price : 0) : s.theme->price);
            d.icon = IconFor(currency);
            d.label =
                costsNothing ? strings.Get(LanguageKey::HELMET_SELECT_BUTTON_FREE) : std::to_string(d.price);
            break;
        }
        // The purchase stays none: price and icon are filled in, but there is nothing to buy yet.
        case ButtonState::lockedTheme:
            d.price = s.theme ? s.theme->price : 0;
            d.icon = s.theme ? IconFor(s.theme->unlockType) : Icon::none;
            d.label = strings.Get(LanguageKey::HELMET_SELECT_BUTTON_UNLOCK_HELMET_FIRST);
            break;
    }
    return d;
}

std::string_view HelmetSelectButton::ToString(ButtonState state) {
    switch (state) {
        case ButtonState::buy: return "buy";
        case ButtonState::select: return "select";
        case ButtonState::lockedTheme: return "lockedTheme";
    }
    return "";
}
