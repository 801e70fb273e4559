#pragma once
// The character selection's state: which character and outfit the screen shows (the profile's
// upgrade tiers are read for the shown character while it exists), the list in display order,
// selecting, and buying through the purchase handler with its answer. Listeners hear of a new
// shown character and of every unlock. A service of the world, so the run and the screens agree.
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/data/Characters.h"

class CharacterScreenManager {
public:
    using CT = Characters::CharacterType;

    static CharacterScreenManager& Instance();
    CharacterScreenManager();

    // The characters in display order with their rows.
    void InitCharacters();
    const std::vector<std::pair<CT, const Characters::Model*>>& GetCharacterList() const { return _list; }

    CT shownCharacter() const { return _shownCharacter; }
    int shownTheme() const { return _shownTheme; }
    // Shows a character on the screen (its last chosen outfit when themeIndex is below 0).
    void ShowCharacter(CT character, int themeIndex = -1);
    // Shows the previous or next character of the list (wrapping round).
    void ShowNeighbour(int step);
    // Makes the character and outfit the player's own and dresses the runner.
    void SelectCharacter(CT character, int themeIndex);
    // Starts a purchase of the shown character or outfit; ignored while one is open.
    void PurchaseCharacter(const void* initiator, CT character, int themeIndex);
    void CharacterPurchaseSuccessful(CT character, int themeIndex);
    void CharacterPurchaseFailure();
    int GetLastSelectedThemeForCharacterType(CT character) const;
    bool purchaseInProgress() const { return _purchaseInProgress; }

    engine::Event<CT, int> OnShownCharacterChanged;
    engine::Event<CT, int> OnCharacterUnlocked;
    engine::Event<CT, int> OnCharacterSelected;

private:
    std::vector<std::pair<CT, const Characters::Model*>> _list;
    CT _shownCharacter = Characters::kDefaultCharacter;
    int _shownTheme = 0;
    bool _purchaseInProgress = false;
    const void* _initiator = nullptr;
};
