/*
 * Keeps the shown character and outfit apart from the player's current one. Showing changes only
 * the pair held here and tells listeners; selecting writes to the profile, dresses the runner if a
 * game exists, saves, and then tells listeners. A purchase takes the handler's yes or no straight
 * to the success or failure method, and success ends in a selection.
 */
#include "game/ui/CharacterScreenManager.h"

#include "engine/core/World.h"
#include "game/data/CharacterThemes.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PurchaseHandler.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"

CharacterScreenManager& CharacterScreenManager::Instance() {
    return engine::World::Current().Service<CharacterScreenManager>();
}

CharacterScreenManager::CharacterScreenManager() {
    PlayerInfo& profile = PlayerInfo::Instance();
    // A profile character without a row in the table leaves the default character shown.
    if (Characters::Instance().Find(CT(profile.currentCharacter())))
        _shownCharacter = CT(profile.currentCharacter());
    _shownTheme = GetLastSelectedThemeForCharacterType(_shownCharacter);
    // The callback reads the member at each call, so the profile follows later changes; it is
    // valid only while this manager lives.
    profile.SetShownCharacterSource([this] { return int(_shownCharacter); });
    InitCharacters();
}

void CharacterScreenManager::InitCharacters() {
    _list.clear();
    Characters& table = Characters::Instance();
    for (CT type : table.characterOrder)
        if (const Characters::Model* row = table.Find(type)) _list.emplace_back(type, row);
}

int CharacterScreenManager::GetLastSelectedThemeForCharacterType(CT character) const {
    const int index = PlayerInfo::Instance().GetIndexForLastSelectedTheme(int(character));
    // A remembered outfit that no longer resolves to a theme falls back to 0, the character's own
    // look.
    return CharacterThemes::Instance().GetThemeForCharacter(character, index) ? index : 0;
}

void CharacterScreenManager::ShowCharacter(CT character, int themeIndex) {
    _shownCharacter = character;
    _shownTheme = themeIndex < 0 ? GetLastSelectedThemeForCharacterType(character) : themeIndex;
    OnShownCharacterChanged.Invoke(_shownCharacter, _shownTheme);
}

void CharacterScreenManager::ShowNeighbour(int step) {
    if (_list.empty()) return;
    // A shown character that is not in the list counts as the first entry.
    int at = 0;
    for (std::size_t i = 0; i < _list.size(); ++i)
        if (_list[i].first == _shownCharacter) at = int(i);
    const int n = int(_list.size());
    // The second modulo handles negative steps, since C++ keeps the sign: with n = 5, at = 0 and
    // step = -1, (-1 + 5) % 5 gives 4, the last entry.
    ShowCharacter(_list[std::size_t(((at + step) % n + n) % n)].first);
}

void CharacterScreenManager::SelectCharacter(CT character, int themeIndex) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetCurrentCharacter(int(character));
    profile.SetLastSelectedTheme(int(character), themeIndex);
    if (Game* game = Game::Instance())
        if (const Characters::Model* row = Characters::Instance().Find(character))
            game->DressCharacter(row->modelName, themeIndex);
    profile.SaveIfDirty();
    OnCharacterSelected.Invoke(character, themeIndex);
}

void CharacterScreenManager::PurchaseCharacter(const void* initiator, CT character, int themeIndex) {
    if (_purchaseInProgress) return;
    _purchaseInProgress = true;
    _initiator = initiator;
    if (PurchaseHandler::Instance().PurchaseCharacter(character, themeIndex))
        CharacterPurchaseSuccessful(character, themeIndex);
    else
        CharacterPurchaseFailure();
}

void CharacterScreenManager::CharacterPurchaseSuccessful(CT character, int themeIndex) {
    if (!_purchaseInProgress) return;
    // Cleared before any event fires, so a listener may start another purchase, and a repeated
    // success call stops at the check above.
    _purchaseInProgress = false;
    _initiator = nullptr;
    SelectCharacter(character, themeIndex);
    OnCharacterUnlocked.Invoke(character, themeIndex);
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->ShowUnlockAnimationForCharacter(int(character), themeIndex);
    // SelectCharacter has saved already; this covers profile changes made since then by listeners
    // or the unlock animation.
    PlayerInfo::Instance().SaveIfDirty();
}

void CharacterScreenManager::CharacterPurchaseFailure() {
    _purchaseInProgress = false;
    _initiator = nullptr;
}
