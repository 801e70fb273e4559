#pragma once
// Keeps one of an authored list of alternatives (by object name; they need not be its children),
// drawn uniformly, and switches the others off.
#include <string>
#include <vector>

#include "game/track/Randomizer.h"

class RandomizerTarget : public Randomizer {
    ENGINE_COMPONENT(RandomizerTarget, Randomizer)
public:
    std::vector<engine::Ref<engine::GameObject>> Targets;

    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    void Load(const nlohmann::json& data) override;

private:
    void Resolve();
    std::vector<std::string> _targetNames;
    bool _resolved = false;
    bool _warned = false;
};
