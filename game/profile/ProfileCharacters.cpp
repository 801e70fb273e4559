#include "game/profile/ProfileCharacters.h"

#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"

int ProfileCharacters::Count() { return Characters::kCharacterCount; }

bool ProfileCharacters::IsValid(int characterType) {
    return characterType >= 0 && characterType < Characters::kCharacterCount;
}

std::string_view ProfileCharacters::Name(int characterType) {
    return IsValid(characterType) ? Characters::ToString(Characters::CharacterType(characterType)) : "";
}

std::optional<int> ProfileCharacters::Parse(std::string_view name) {
    const auto type = Characters::ParseCharacterType(name);
    if (!type || *type == Characters::CharacterType::none) return std::nullopt;
    return int(*type);
}

int ProfileCharacters::Price(int characterType) {
    if (!IsValid(characterType)) return 0;
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    return row ? row->Price : 0;
}

bool ProfileCharacters::IsFree(int characterType) {
    if (!IsValid(characterType)) return false;
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    return row ? row->unlockType == Characters::UnlockType::free
               : Characters::CharacterType(characterType) == Characters::kDefaultCharacter;
}

int ProfileCharacters::CustomOutfitCount(int characterType) {
    if (!IsValid(characterType)) return 0;
    const auto* outfits =
        CharacterThemes::Instance().TryGetCustomThemesForChar(Characters::CharacterType(characterType));
    return outfits ? int(outfits->size()) : 0;
}
