/*
 * Handles the collection of a coin magnet: adds the scene's magnet attachment to the active ones,
 * which starts or restarts it, then counts the pickup, plays the particles and passes on to the
 * base pickup.
 */
#include "game/pickups/CoinMagnetPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/PickupTrace.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(CoinMagnetPickup);

void CoinMagnetPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "coinmagnet");
    if (Game* game = Game::Instance())
        if (CharacterAttachmentCollection* attachments = game->Attachment())
            if (CoinMagnetAttachment* magnet = attachments->CoinMagnet()) attachments->Add(*magnet);
    // Counted even when there was no attachment to start.
    ++GameStats::Instance().coinMagnetsPickups;
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
}
