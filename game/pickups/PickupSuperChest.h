#pragma once
// The pickup of a super mystery box: queued for opening after the run.
#include "game/track/IPickup.h"

class PickupSuperChest : public IPickup {
    ENGINE_COMPONENT(PickupSuperChest, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
