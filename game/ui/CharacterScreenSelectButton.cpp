/*
 * Turns the shown rows and ownership flags into a button state, then into label, icon and price.
 * Describe asks StateFor first and builds the texts from its answer, so the rule and the drawing
 * data cannot disagree. Nothing is stored between calls; apart from the arguments, only the
 * language texts matter.
 */
#include "game/ui/CharacterScreenSelectButton.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/text/Strings.h"

using Unlock = Characters::UnlockType;

CharacterScreenSelectButton::ButtonState CharacterScreenSelectButton::StateFor(const Shown& s) {
    if (!s.row) return ButtonState::unselect;
    if (!s.characterOwned) {
        // Tested before the free case, so even a free character shows its outfits as locked until
        // it is owned.
        if (s.outfit) return ButtonState::lockedTheme;
        if (s.row->unlockType == Unlock::free) return ButtonState::select;
        return s.row->unlockType == Unlock::symbols ? ButtonState::lockedSymbol : ButtonState::buy;
    }
    // From here the character is owned, so only the outfit decides; outfit 0 has no row and is
    // selectable.
    if (!s.outfit || s.outfitOwned || s.outfit->unlockType == Unlock::free) return ButtonState::select;
    return s.outfit->unlockType == Unlock::symbols ? ButtonState::lockedSymbol : ButtonState::buy;
}

CharacterScreenSelectButton::Icon CharacterScreenSelectButton::IconFor(Characters::UnlockType currency) {
    switch (currency) {
        case Unlock::coins: return Icon::coin;
        case Unlock::keys: return Icon::key;
        default: return Icon::none;
    }
}

CharacterScreenSelectButton::Display CharacterScreenSelectButton::Describe(const Shown& s) {
    Display d;
    d.state = StateFor(s);
    // A shown outfit supplies both currency and price, also while the character itself is missing.
    const Unlock currency = s.outfit ? s.outfit->unlockType : (s.row ? s.row->unlockType : Unlock::free);
    d.price = s.outfit ? s.outfit->price : (s.row ? s.row->Price : 0);
    Strings& strings = Strings::Instance();
    switch (d.state) {
        case ButtonState::select:
            d.label = strings.Get(s.isCurrent ? LanguageKey::UICHARACTER_SELECT_BUTTON_SELECTED
                                              : LanguageKey::UICHARACTER_SELECT_BUTTON_SELECT);
            break;
        case ButtonState::buy:
            d.label = std::to_string(d.price);
            d.icon = IconFor(currency);
            break;
        case ButtonState::lockedSymbol:
            // Progress against the price: 12 collected of 50 reads "12/50".
            d.label = std::to_string(s.collectedSymbols) + "/" + std::to_string(d.price);
            break;
        case ButtonState::lockedTheme:
            d.label = std::to_string(d.price);
            d.icon = IconFor(currency);
            if (s.outfit && s.outfit->unlockDescription != LanguageKey::Null) {
                d.subLabel = strings.Get(s.outfit->unlockDescription);
                // The cast matters because toupper is undefined for negative char values, which
                // bytes of non-ASCII text can be.
                for (char& c : d.subLabel) c = char(std::toupper(static_cast<unsigned char>(c)));
            }
            break;
        // A missing row gives unselect, which lands here and keeps an empty label and no icon.
        default: engine::Log::Error("No handler for button state: " + std::string(ToString(d.state))); break;
    }
    return d;
}

std::string_view CharacterScreenSelectButton::ToString(ButtonState state) {
    switch (state) {
        case ButtonState::buy: return "buy";
        case ButtonState::select: return "select";
        case ButtonState::lockedTheme: return "lockedTheme";
        case ButtonState::lockedSymbol: return "lockedSymbol";
        case ButtonState::unselect: return "unselect";
    }
    return "";
}
