/*
 * Collecting this pickup adds a save gem to the profile and counts it in both the game stats and
 * the profile stats.
 */
#include "game/pickups/GemPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/PickupTrace.h"
#include "game/profile/PlayerInfo.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(GemPickup);

void GemPickup::NotifyPickup(PickupParticles* particles) {
    // Leaving here keeps a refused pickup out of both counts.
    if (!canPickup) return;
    PickupTrace::Collected(*this, "gem");
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddSaveGemToUnlock();
    ++GameStats::Instance().saveMeSymbolPickup;
    if (particles) particles->PickedupPowerUp();
    profile.stats().Increment(Stat::KeysCollected);
    IPickup::NotifyPickup(particles);
}
