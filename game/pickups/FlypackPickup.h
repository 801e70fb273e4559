#pragma once
// The pickup of the jetpack: starts the flight and moves the next track section switch further away.
#include "game/track/IPickup.h"

class FlypackPickup : public IPickup {
    ENGINE_COMPONENT(FlypackPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
