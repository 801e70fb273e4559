#pragma once
// The pickup of the pogo stick. While the jetpack flies it does nothing and stays collectable, so the
// same pickup can still be taken after landing if it has not been passed.
#include "game/track/IPickup.h"

class SpringJumpPickup : public IPickup {
    ENGINE_COMPONENT(SpringJumpPickup, IPickup)
public:
    bool willShowPickup = true;  // passed on to the pogo state (the landing pickup)

    void NotifyPickup(PickupParticles* particles) override;
    void Load(const nlohmann::json& data) override;
};
