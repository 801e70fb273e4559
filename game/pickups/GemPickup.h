#pragma once
// The pickup of a key (shown as a gem): one more key for reviving.
#include "game/track/IPickup.h"

class GemPickup : public IPickup {
    ENGINE_COMPONENT(GemPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
