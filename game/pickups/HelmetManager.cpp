/*
 * Combines the helmet table and the player profile into answers about helmets, and holds only the
 * displayed helmet and its two preview flags itself. Equipping a helmet writes to the profile and
 * leaves the displayed one as it was. The preview flags start from the themes switched on in the
 * profile, and DisplayCustomSet can override them until the next reset.
 */
#include "game/pickups/HelmetManager.h"

#include "engine/core/World.h"
#include "game/data/HelmetThemes.h"
#include "game/profile/PlayerInfo.h"

HelmetManager& HelmetManager::Instance() { return engine::World::Current().Service<HelmetManager>(); }

HelmetManager::HelmetManager() : _displayed(PlayerInfo::Instance().currentHelmet()) { ResetDisplayFlags(); }

bool HelmetManager::isHelmActive(Helmets::HelmType type) const {
    // A type without a table row counts as not active.
    const Helmets::Helm* row = Helmets::Instance().Find(type);
    return row && row->unlockType != Helmets::UnlockType::hiddenUntillUnlocked;
}

bool HelmetManager::isHelmetUnlocked(Helmets::HelmType type) const {
    const Helmets::Helm* row = Helmets::Instance().Find(type);
    if (row && row->unlockType == Helmets::UnlockType::alwaysUnlocked) return true;
    // This also covers types without a row, so the profile flag alone can unlock them.
    return PlayerInfo::Instance().IsHelmetUnlockFlagSet(type);
}

Helmets::HelmType HelmetManager::CurrentlyEquippedHelmet() const {
    return PlayerInfo::Instance().currentHelmet();
}

void HelmetManager::SetCurrentHelmet(Helmets::HelmType type) {
    PlayerInfo::Instance().SetCurrentHelmet(type);
}

void HelmetManager::ChangedDisplayedHelmet(Helmets::HelmType newHelm) {
    _displayed = newHelm;
    // The flags are recomputed before the event fires, so a listener that asks
    // ShouldCustomSetBeDisplayed gets the new helmet's answer.
    ResetDisplayFlags();
    OnDisplayedHelmetChange.Invoke(newHelm);
}

void HelmetManager::ResetDisplayFlags() {
    for (int i = 0; i < 2; ++i) _displayUserSets[std::size_t(i)] = IsCustomSetEquippedForHelm(_displayed, i);
}

bool HelmetManager::IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const {
    if (!HelmetThemes::Instance().DoesHelmHaveThemes(type)) return false;
    return PlayerInfo::Instance().IsHelmetThemeActive(type, themeIndex);
}

void HelmetManager::SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped) {
    PlayerInfo::Instance().SetHelmetThemeActive(type, themeIndex, equipped);
    // The reset rereads both slots, so a preview forced on the other slot through DisplayCustomSet
    // is dropped too.
    if (type == _displayed) ResetDisplayFlags();
}

void HelmetManager::DisplayCustomSet(int themeIndex, bool display) {
    if (themeIndex < 0 || themeIndex > 1) return;
    _displayUserSets[std::size_t(themeIndex)] = display;
}

bool HelmetManager::ShouldCustomSetBeDisplayed(int themeIndex) const {
    return themeIndex >= 0 && themeIndex <= 1 && _displayUserSets[std::size_t(themeIndex)];
}
