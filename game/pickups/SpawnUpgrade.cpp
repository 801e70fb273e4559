/*
 * Finds the pickup objects of a spawn point by child name and passes the point to the spawn
 * manager when its piece is randomized. The keys, the names and the references are matched by
 * index alone, so a new kind must take the same position in all three lists. Custom names must be
 * loaded before the first Resolve, which runs only once.
 */
#include "game/pickups/SpawnUpgrade.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/pickups/SpawnUpgradeManager.h"

ENGINE_REGISTER_COMPONENT(SpawnUpgrade);

namespace {
const char* const kKeys[7] = {"dailyLetter", "doubleScoreMultiplier", "flypackPickup",
                              "superShoes",  "magnetBooster",         "mysteryBox",
                              "gem"};
}

void SpawnUpgrade::Load(const nlohmann::json& data) {
    for (int i = 0; i < 7; ++i) engine::JsonRead(data, kKeys[i], _names[std::size_t(i)]);
}

void SpawnUpgrade::Awake() { Resolve(); }

void SpawnUpgrade::Resolve() {
    if (_resolved) return;
    _resolved = true;
    engine::Ref<engine::GameObject>* refs[7] = {
        &dailyLetter, &doubleScoreMultiplier, &flypackPickup, &superShoes, &magnetBooster, &mysteryBox, &gem};
    for (int i = 0; i < 7; ++i) {
        // A reference that is already set is kept. A child that is not found leaves its reference
        // empty.
        if (*refs[i]) continue;
        engine::Transform* child = transform().Find(_names[std::size_t(i)]);
        if (child) *refs[i] = &child->gameObject();
    }
}

void SpawnUpgrade::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    // Awake may not have run yet, so the references are resolved here if needed.
    Resolve();
    SpawnUpgradeManager::Instance().PerformSelection(*this, objects);
}
