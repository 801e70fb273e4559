#include "game/pickups/HelmetManager.h"

#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"

HelmetManager& HelmetManager::Instance() {
    return engine::World::Current().Service<HelmetManager>();
}

Helmets::HelmType HelmetManager::CurrentlyEquippedHelmet() const { return PlayerInfo::Instance().currentHelmet(); }

void HelmetManager::SetCurrentHelmet(Helmets::HelmType type) { PlayerInfo::Instance().SetCurrentHelmet(type); }

bool HelmetManager::IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const {
    return PlayerInfo::Instance().IsHelmetThemeActive(type, themeIndex);
}

void HelmetManager::SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped) {
    PlayerInfo::Instance().SetHelmetThemeActive(type, themeIndex, equipped);
}
