/*
 * Handles the collection of a chest: queues its reward, counts it, plays the particles and adds
 * the score, then passes on to the base pickup. With canPickup false nothing is queued or counted.
 */
#include "game/pickups/ChestPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/PickupTrace.h"
#include "game/rewards/RewardManager.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(ChestPickup);

void ChestPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "chest");
    RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
    GameStats& stats = GameStats::Instance();
    ++stats.chestPickups;
    if (particles) particles->PickedupPowerUp();
    stats.AddScoreForPickup(PropType::chest);
    IPickup::NotifyPickup(particles);
}
