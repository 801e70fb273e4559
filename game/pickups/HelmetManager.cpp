#include "game/pickups/HelmetManager.h"

#include "engine/core/World.h"

HelmetManager& HelmetManager::Instance() {
    return engine::World::Current().Service<HelmetManager>();
}

Helmets::HelmType HelmetManager::CurrentlyEquippedHelmet() const {
    return currentHelmet;
}

bool HelmetManager::IsCustomSetEquippedForHelm(Helmets::HelmType type, int themeIndex) const {
    if (themeIndex < 0 || themeIndex > 1) return false;
    auto it = _equipped.find(type);
    return it != _equipped.end() && it->second[themeIndex];
}

void HelmetManager::SetCustomSetEquipped(Helmets::HelmType type, int themeIndex, bool equipped) {
    if (themeIndex < 0 || themeIndex > 1) return;
    _equipped[type][themeIndex] = equipped;
}
