/*
 * Collects a super mystery box: it queues the reward, counts the pickup and shows the particles,
 * then lets the base class finish.
 */
#include "game/pickups/PickupSuperChest.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/PickupTrace.h"
#include "game/rewards/RewardManager.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(PickupSuperChest);

void PickupSuperChest::NotifyPickup(PickupParticles* particles) {
    // Nothing below may run for a box that cannot be picked up, or it would be queued and counted
    // again.
    if (!canPickup) return;
    PickupTrace::Collected(*this, "superchest");
    RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::SuperChest);
    ++GameStats::Instance().superChestPickups;
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
}
