#pragma once
// The pickup of the 2x score multiplier: starts the multiplier attachment.
#include "game/track/IPickup.h"

class DoubleScoreMultiplierPickup : public IPickup {
    ENGINE_COMPONENT(DoubleScoreMultiplierPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
