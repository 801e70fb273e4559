#pragma once
// Keeps one of its object's direct children, drawn uniformly, and switches the others off.
#include "game/track/Randomizer.h"

class RandomizerOne : public Randomizer {
    ENGINE_COMPONENT(RandomizerOne, Randomizer)
public:
    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;

private:
    bool _warned = false;
};
