/*
 * Decides which pickup, if any, each spawn point shows. PerformSelection asks Draw for a weighted
 * random kind, lets ApplyJetpackRules replace a flypack that does not suit the track section, then
 * lists the chosen object and switches the others off. Two distance gates persist between calls:
 * one shared by all kinds and one per kind. Restart resets both, and the result depends on the
 * order in which spawn points are visited, because each draw moves the gates and the generator.
 */
#include "game/pickups/SpawnUpgradeManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/common/TrackType.h"
#include "game/data/Upgrades.h"
#include "game/pickups/PickupTrace.h"
#include "game/pickups/SpawnUpgrade.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/TrackPieceController.h"

SpawnUpgradeManager& SpawnUpgradeManager::Instance() {
    return engine::World::Current().Service<SpawnUpgradeManager>();
}

SpawnUpgradeManager::SpawnUpgradeManager() {
    engine::World& world = engine::World::Current();
    // Its own generator, derived from the world's seed (the game's --seed) so a seeded run repeats.
    randomGen.Seed(world.options.seed * 0x9E3779B97F4A7C15ull + 0x5155);
    // This has to precede BuildKind and Restart, which both multiply by distancePerMeter.
    if (Game* game = Game::Instance()) distancePerMeter = game->distancePerMeter;
    BuildKind(doubleScoreMultiplier, PropType::doubleMultiplier,
              [](SpawnUpgrade& s) { return s.doubleScoreMultiplier.get(); });
    BuildKind(flypackPickup, PropType::flypack, [](SpawnUpgrade& s) { return s.flypackPickup.get(); });
    BuildKind(superShoes, PropType::supershoes, [](SpawnUpgrade& s) { return s.superShoes.get(); });
    BuildKind(magnetBooster, PropType::coinmagnet, [](SpawnUpgrade& s) { return s.magnetBooster.get(); });
    BuildKind(gem, PropType::gem, [](SpawnUpgrade& s) { return s.gem.get(); });
    // The list holds pointers to this object's own members, and kinds are later compared by
    // address. The order also fixes which random values select which kind, so changing it changes
    // seeded runs.
    pickups = {&doubleScoreMultiplier, &flypackPickup, &superShoes, &magnetBooster, &gem};
    Restart();
}

void SpawnUpgradeManager::BuildKind(PickupType& kind, PropType type,
                                    std::function<engine::GameObject*(SpawnUpgrade&)> extract) {
    kind.type = type;
    kind.ExtractObject = std::move(extract);
    const Upgrade* row = Upgrades::Instance().Find(type);
    if (!row) {
        engine::Log::Warning("No upgrade row for pickup kind \"" + std::string(ToString(type)) +
                             "\": it is never spawned");
        kind.spawnProbability = 0;
        kind.spawnDistanceMin = 0;
        return;
    }
    // Negative weights become zero, so the running sums in Draw never decrease.
    kind.spawnProbability = std::max(0, row->spawnProbability);
    kind.spawnDistanceMin = distancePerMeter * float(row->minimumMeters);
}

void SpawnUpgradeManager::Restart() {
    spawnSpacing = distancePerMeter * 300;
    // The first pickup can appear only beyond 250 metres, and later ones are at least 300 metres
    // apart. The lowest float value leaves each kind's own gate open from the start.
    spawnZ = distancePerMeter * 250;
    for (PickupType* kind : pickups) kind->spawnZ = std::numeric_limits<float>::lowest();
}

SpawnUpgradeManager::PickupType* SpawnUpgradeManager::Draw(float z) {
    if (!(z > spawnZ)) return nullptr;
    PickupType* candidates[8];
    long long cumulative[8];
    int count = 0;
    long long total = 0;
    for (PickupType* kind : pickups) {
        // A kind still inside its own distance takes no part, and its weight drops out of the
        // total, which raises the share of the rest. The count check protects the fixed arrays.
        if (!(kind->spawnZ < z) || count == 8) continue;
        total += kind->spawnProbability;
        candidates[count] = kind;
        cumulative[count] = total;
        ++count;
    }
    if (count == 0) return nullptr;
    // The first running sum that reaches r wins. With weights 10, 30 and 60 the sums are 10, 40
    // and 100, so r = 35 passes over the first and picks the second.
    const int r =
        randomGen.RangeInclusive(0, int(std::min<long long>(total, std::numeric_limits<int>::max())));
    PickupType* drawn = candidates[count - 1];
    for (int i = 0; i < count; ++i) {
        if (r <= cumulative[i]) {
            drawn = candidates[i];
            break;
        }
    }
    // Both gates move on a successful draw. At z = 1000 with a kind distance of 500, that kind
    // must wait for a point beyond 1500, while the others wait only for the shared spacing.
    drawn->spawnZ = z + drawn->spawnDistanceMin;
    spawnZ = z + spawnSpacing;
    return drawn;
}

SpawnUpgradeManager::Section SpawnUpgradeManager::CurrentSection() const {
    // A source that has been set replaces the live track state entirely.
    if (sectionSource) return sectionSource();
    Section s;
    const TrackPieceController::SharedState& section = TrackPieceController::Shared();
    s.trackType = int(section.curTrackType);
    s.lastMoveZ = section.LastMoveZ;
    s.nextChangeNormalDis = section.NextChageNormalDis;
    if (const Character* runner = Character::Instance()) s.characterZ = runner->transform().position().z;
    return s;
}

SpawnUpgradeManager::PickupType* SpawnUpgradeManager::ApplyJetpackRules(PickupType* drawn) {
    // Other kinds pass through unchanged, and so does null. The gates have already moved for the
    // flypack by now; a replacement does not use up its own distance.
    if (drawn != &flypackPickup) return drawn;
    const Section s = CurrentSection();
    if (s.trackType == int(TrackType::Normal)) {
        const float d = s.lastMoveZ - s.characterZ;
        // A flypack needs 2000 units of room at both ends of the section. With a next change at
        // 5000, d = 2500 keeps it and d = 3500 gives the magnet; with a next change below 4000 no
        // value of d passes.
        if (d < 2000 || d > s.nextChangeNormalDis - 2000) return &magnetBooster;
        return drawn;
    }
    if (s.trackType == int(TrackType::Forest) || s.trackType == int(TrackType::RailWay))
        return &doubleScoreMultiplier;
    return drawn;
}

void SpawnUpgradeManager::PerformSelection(SpawnUpgrade& spawn,
                                           std::vector<engine::GameObject*>& objectsToVisit) {
    const float z = spawn.transform().position().z;
    PickupType* shown = ApplyJetpackRules(Draw(z));
    for (PickupType* kind : pickups) {
        engine::GameObject* obj = kind->ExtractObject ? kind->ExtractObject(spawn) : nullptr;
        // A spawn point may lack a kind. If that is the chosen one, nothing is shown, although the
        // draw has already moved the gates.
        if (!obj) continue;
        if (kind == shown) {
            // The chosen object is only handed to the caller's list and is not activated here.
            objectsToVisit.push_back(obj);
            PickupTrace::Spawned(*obj, ToString(kind->type));
        } else {
            obj->SetActive(false);
        }
    }
}
