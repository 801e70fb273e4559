#pragma once
// Keeps the same variant index everywhere within a stretch of track: on the normal track the index
// follows a fixed table, one entry per `distance` units, from a random offset drawn at every run start;
// inside a themed section every hold-selector shows the section's own variant. So scenery that comes in
// families (a season, a colour set) stays consistent over a few thousand units and then changes.
#include <array>
#include <string>
#include <vector>

#include "game/track/Randomizer.h"

class RandomizerHold : public Randomizer {
    ENGINE_COMPONENT(RandomizerHold, Randomizer)
public:
    std::vector<engine::Ref<engine::GameObject>> children;

    // The run's random starting offset into randomIndices, one per world.
    struct SharedState {
        int startIndex = 0;
    };
    static SharedState& Shared();
    static constexpr float distance = 3000;
    static const std::array<int, 21> randomIndices;

    // New random starting offset for the run.
    static void Initialize();
    // The variant index for a selector at world z.
    static int ChosenIndex(float z);

    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    void Resolve();
    std::vector<std::string> _childNames;
    bool _resolved = false;
    bool _warned = false;
};
