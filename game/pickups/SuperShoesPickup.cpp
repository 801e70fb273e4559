/*
 * Starts the super-shoes attachment when touched, counts the pickup and lets the base class finish
 * it.
 */
#include "game/pickups/SuperShoesPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/PickupTrace.h"
#include "game/pickups/SuperShoes.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(SuperShoesPickup);

void SuperShoesPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "supershoes");
    // A missing game, collection or shoes skips only the attachment; the count, the particles and
    // the base step still run.
    if (Game* game = Game::Instance())
        if (CharacterAttachmentCollection* attachments = game->Attachment())
            if (SuperShoes* shoes = attachments->SuperShoes()) attachments->Add(*shoes);
    ++GameStats::Instance().superShoesPickups;
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
}
