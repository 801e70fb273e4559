/*
 * Turns a touched pickup into the game's pogo-stick mode, passing on the flag read at load, and
 * then finishes through IPickup.
 */
#include "game/pickups/SpringJumpPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "game/pickups/PickupTrace.h"
#include "game/run/Game.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(SpringJumpPickup);

void SpringJumpPickup::Load(const nlohmann::json& data) {
    IPickup::Load(data);
    engine::JsonRead(data, "willShowPickup", willShowPickup);
}

void SpringJumpPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    Game* game = Game::Instance();
    // Tested before the trace and the base call, so a refused touch is neither recorded nor
    // finished.
    if (game && game->IsInFlypackMode()) return;
    PickupTrace::Collected(*this, "springJump");
    if (game) game->PickupPogostick(willShowPickup);
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
}
