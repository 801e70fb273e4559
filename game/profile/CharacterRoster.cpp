/*
 * Looks characters up in one table built on first use, whose size sets the valid range: 3 gives
 * "dasher", 4 falls back to "runner".
 */
#include "game/profile/CharacterRoster.h"

const std::vector<std::string>& CharacterRoster::ModelNames() {
    static const std::vector<std::string> names{"runner", "sprinter", "skater", "dasher"};
    return names;
}

bool CharacterRoster::IsValid(int characterType) {
    return characterType >= 0 && characterType < int(ModelNames().size());
}

const std::string& CharacterRoster::ModelName(int characterType) {
    return ModelNames()[IsValid(characterType) ? characterType : kDefaultCharacter];
}
