#pragma once
// The outfit table "Text/CharacterThemes": for each character the list of its custom outfits, in
// file order (outfit index i >= 1 is list element i - 1). A service of the running world, read once
// at start-up.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CharacterTheme.h"
#include "game/data/Characters.h"

class CharacterThemes {
public:
    static CharacterThemes& Instance();

    // Reads "Text/CharacterThemes". False (logged with the file and entry) when the text is missing,
    // empty or not an object, or an entry is faulty; a character whose list is not an array gets no
    // outfits.
    bool LoadFile();
    bool LoadText(std::string_view text);

    // The character's outfits, or nullptr when it has no entry (reads the table first when nothing
    // has read it yet).
    const std::vector<CharacterTheme>* TryGetCustomThemesForChar(Characters::CharacterType type);
    // Outfit index >= 1 of the character; nullptr for 0, a negative index or one past its list.
    const CharacterTheme* GetThemeForCharacter(Characters::CharacterType type, int index);
    // Authoring writer: the canonical text.
    std::string ToText() const;

    std::map<Characters::CharacterType, std::vector<CharacterTheme>> characterCustomThemes;

    static constexpr const char* kPath = "Text/CharacterThemes";

private:
    bool _loaded = false;
};
