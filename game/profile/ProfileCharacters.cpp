#include "game/profile/ProfileCharacters.h"

#include "game/profile/CharacterRoster.h"

int ProfileCharacters::Count() {
    return int(CharacterRoster::ModelNames().size());
}

bool ProfileCharacters::IsValid(int characterType) {
    return CharacterRoster::IsValid(characterType);
}

std::string_view ProfileCharacters::Name(int characterType) {
    return IsValid(characterType) ? std::string_view(CharacterRoster::ModelNames()[characterType]) : "";
}

std::optional<int> ProfileCharacters::Parse(std::string_view name) {
    for (int i = 0; i < Count(); ++i)
        if (Name(i) == name) return i;
    return std::nullopt;
}

int ProfileCharacters::Price(int) {
    return 0;
}

bool ProfileCharacters::IsFree(int characterType) {
    return characterType == CharacterRoster::kDefaultCharacter;
}

int ProfileCharacters::CustomOutfitCount(int) {
    return 0;
}
