#pragma once
// The pickup of super shoes: starts the super-shoes attachment.
#include "game/track/IPickup.h"

class SuperShoesPickup : public IPickup {
    ENGINE_COMPONENT(SuperShoesPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
