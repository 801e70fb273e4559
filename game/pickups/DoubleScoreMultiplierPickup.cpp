/*
 * Collecting this pickup adds the game's shared multiplier attachment to the character, counts it
 * in the game stats and plays the power-up particles.
 */
#include "game/pickups/DoubleScoreMultiplierPickup.h"

#include "engine/core/ComponentRegistry.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/PickupTrace.h"
#include "game/pickups/ScoreMultiplierAttachment.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(DoubleScoreMultiplierPickup);

void DoubleScoreMultiplierPickup::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    PickupTrace::Collected(*this, "doubleMultiplier");
    // Each link of this chain may be null; the attachment is then skipped, while the count and the
    // base class call still follow.
    if (Game* game = Game::Instance())
        if (CharacterAttachmentCollection* attachments = game->Attachment())
            if (ScoreMultiplierAttachment* multiplier = attachments->Multiplier())
                attachments->Add(*multiplier);
    ++GameStats::Instance().doubleMultiplierPickups;
    if (particles) particles->PickedupPowerUp();
    IPickup::NotifyPickup(particles);
}
