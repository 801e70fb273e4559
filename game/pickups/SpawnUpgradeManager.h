#pragma once
// Decides which power-up, if any, each spawn point of a laid piece shows. It keeps the spacing
// between pickups and each kind's minimum distance across the whole run: nothing at or before the
// start distance, at most one pickup per spawnSpacing, and a kind is offered again only beyond its
// own minimum distance. The jetpack is swapped for the magnet near the ends of a normal section and
// for the 2x multiplier in themed sections. A service of the running world (one per process in the
// design); its generator is seeded from the world's seed, so a run with --seed reproduces.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "game/common/PropType.h"

namespace engine {
class GameObject;
}
class SpawnUpgrade;

class SpawnUpgradeManager {
public:
    // One spawnable kind.
    struct PickupType {
        PropType type = PropType::_notset;
        std::function<engine::GameObject*(SpawnUpgrade&)> ExtractObject;
        int spawnProbability = 0;
        float spawnDistanceMin = 0;
        float spawnZ = std::numeric_limits<float>::lowest();
    };

    static SpawnUpgradeManager& Instance();

    // Builds the five kinds from the upgrade table with the run controller's distancePerMeter (8
    // without a run controller). A missing upgrade row gives weight 0, with a log line.
    SpawnUpgradeManager();
    SpawnUpgradeManager(const SpawnUpgradeManager&) = delete;
    SpawnUpgradeManager& operator=(const SpawnUpgradeManager&) = delete;

    PickupType doubleScoreMultiplier;
    PickupType flypackPickup;
    PickupType superShoes;
    PickupType magnetBooster;
    std::vector<PickupType*> pickups;  // draw order: multiplier, jetpack, super shoes, magnet, gem
    engine::Random randomGen;
    PickupType gem;
    float spawnSpacing = 2400;
    float spawnZ = 2000;
    float distancePerMeter = 8;

    // Start of every run: spacing 300 m, nothing up to 250 m, every kind a candidate again.
    void Restart();
    // Chooses for one spawn point: the shown pickup is appended to objectsToVisit (the track's pass
    // activates it), the other four kinds are made inactive.
    void PerformSelection(SpawnUpgrade& spawn, std::vector<engine::GameObject*>& objectsToVisit);
    bool CanSpawnPickup(float z) const { return spawnZ < z; }
    void SetNextSpawnPositionZ(float z) { spawnZ = z + spawnSpacing; }
    void Seed(std::uint64_t seed) { randomGen.Seed(seed); }

    // The draw of step 1 alone (without the jetpack rules): the drawn kind, or null.
    PickupType* Draw(float z);
    // The jetpack rules applied to a drawn kind: what the spawn point shows.
    PickupType* ApplyJetpackRules(PickupType* drawn);

    // What the jetpack rules read about the track and the character; the default reads the track
    // piece controller and the scene's character. Tests install their own.
    struct Section {
        int trackType = 0;  // TrackType value
        float lastMoveZ = 0;
        float nextChangeNormalDis = 0;
        float characterZ = 0;
    };
    std::function<Section()> sectionSource;

private:
    void BuildKind(PickupType& kind, PropType type,
                   std::function<engine::GameObject*(SpawnUpgrade&)> extract);
    Section CurrentSection() const;
};
