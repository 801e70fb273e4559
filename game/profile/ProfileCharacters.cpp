/*
 * Each look-up checks the number against the roster before casting it and asking the tables, so
 * one out of range gives 0 or false without reaching them.
 */
#include "game/profile/ProfileCharacters.h"

#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"

int ProfileCharacters::Price(int characterType) {
    if (!IsValid(characterType)) return 0;
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    return row ? row->Price : 0;
}

bool ProfileCharacters::IsFree(int characterType) {
    if (!IsValid(characterType)) return false;
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    // Without a table row only the default character counts as free, so the profile still has a
    // character to start with.
    return row ? row->unlockType == Characters::UnlockType::free
               : Characters::CharacterType(characterType) == Characters::kDefaultCharacter;
}

int ProfileCharacters::CustomOutfitCount(int characterType) {
    if (!IsValid(characterType)) return 0;
    const auto* outfits =
        CharacterThemes::Instance().TryGetCustomThemesForChar(Characters::CharacterType(characterType));
    return outfits ? int(outfits->size()) : 0;
}
