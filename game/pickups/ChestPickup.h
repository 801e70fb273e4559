#pragma once
// The pickup of a mystery box: queued for opening after the run.
#include "game/track/IPickup.h"

class ChestPickup : public IPickup {
    ENGINE_COMPONENT(ChestPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
