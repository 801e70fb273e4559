#pragma once
// One custom outfit of a character: its price and currency, button colours, texts and display
// priority. Outfit 0 is a character's own look and has no row; outfit i is the i-th row of the
// character's list in "Text/CharacterThemes".
#include <string>

#include "game/data/Characters.h"
#include "game/data/Color32.h"
#include "game/text/LanguageKey.h"

class CharacterTheme {
public:
    int price = 0;
    Characters::UnlockType unlockType =
        Characters::UnlockType::free;  // coins or keys; free needs no purchase
    Color32 buttonBgColor;
    Color32 buttonIconColor;
    bool isNewInThisUpdate = false;
    LanguageKey unlockDescription = LanguageKey::Null;
    LanguageKey title = LanguageKey::Null;
    std::string description;  // free text, not a key
    int uiPriority = 0;

    // An outfit of defaults for text that is not a JSON object; a member of the wrong kind or an
    // unknown name throws DataTable::Error naming the member.
    static CharacterTheme Parse(const std::string& json);
    static std::string ToJson(const CharacterTheme& theme);
    // "r,g,b,a" in decimal.
    static std::string Color32ToString(Color32 color);
    // Splits at ",": with four or more parts each of the first four that is a byte sets its component
    // (any other part leaves it 0); fewer parts give transparent black.
    static Color32 StringToColor32(const std::string& text);
};
