#pragma once
// The pickup of the coin magnet: starts the magnet attachment.
#include "game/track/IPickup.h"

class CoinMagnetPickup : public IPickup {
    ENGINE_COMPONENT(CoinMagnetPickup, IPickup)
public:
    void NotifyPickup(PickupParticles* particles) override;
};
