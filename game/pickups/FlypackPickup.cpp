/*
 * Collecting this pickup starts the flypack through Game, plays the power-up particles and raises
 * the track's LastMoveZ.
 */
#include "game/pickups/FlypackPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/PickupTrace.h"
#include "game/run/Game.h"
#include "game/track/PickupParticles.h"
#include "game/track/TrackPieceController.h"

ENGINE_REGISTER_COMPONENT(FlypackPickup);

void FlypackPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "flypack");
    if (Game* game = Game::Instance()) game->PickupFlypack();
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
    // Added to the current value, so two accepted pickups raise it by 12000.
    TrackPieceController::Shared().LastMoveZ += 6000;
}
