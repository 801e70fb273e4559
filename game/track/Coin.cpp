/*
 * Remembers where a coin's movable parts sit at start, puts them back on activation and turns a
 * pickup into run statistics. Awake stores the positions that OnActivate restores, so it has to
 * run first. NotifyPickup ends by clearing canPickup, the flag it tests on entry, so a repeated
 * trigger does nothing until the flag is set again.
 */
#include "game/track/Coin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "game/track/Glow.h"
#include "game/track/PickupParticles.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(Coin);

engine::Transform* Coin::PivotTransform() const { return pivot ? &pivot->transform() : nullptr; }

void Coin::Awake() {
    character = Character::Instance();
    if (engine::Transform* first = transform().GetChild(0)) {
        pivot = &first->gameObject();
        initialPivotPosition = first->localPosition();
    }
    IPickup::Awake();
    if (glow) initialGlowPosition = glow->transform().localPosition();
    // A magnet's pull listens to both while it runs (CoinMagnetPull): room for it now, not mid-run.
    if (TrackObject* track = GetTrackObject()) {
        track->OnActivate.Reserve(1);
        track->OnDeactivate.Reserve(1);
    }
}

void Coin::OnActivate() {
    IPickup::OnActivate();
    if (pivot) pivot->transform().SetLocalPosition(initialPivotPosition);
    if (glow) glow->transform().SetLocalPosition(initialGlowPosition);
}

void Coin::NotifyPickup(PickupParticles* particles) {
    if (!canPickup) return;
    GameStats& stats = GameStats::Instance();
    // Doubling affects this total alone; the counters below go up by one per coin. A doubled coin
    // taken in the air adds 2 to coins and 1 to coinsInAir.
    stats.coins += PlayerInfo::Instance().hasDoubleCoins() ? 2 : 1;
    // Looked up again in case no character existed when Awake ran.
    if (!character) character = Character::Instance();
    Character* runner = character.get();
    if (runner && runner->IsAboveGround()) ++stats.coinsInAir;
    if (Game* game = Game::Instance()) {
        if (game->IsInFlypackMode()) ++stats.coinsWithFlypack;
        if (game->IsInSpringJumpMode()) ++stats.coinsWithSpringJump;
    }
    if (runner) {
        switch (runner->trackIndex) {
            case 0: ++stats.coinsCollectedOnLeftTrack; break;
            case 1: ++stats.coinsCollectedOnCenterTrack; break;
            case 2: ++stats.coinsCollectedOnRightTrack; break;
            // An index outside 0 to 2 adds to no lane counter, though the coin is still counted in
            // the total.
            default: break;
        }
    }
    if (particles) particles->PickedupCoin(*this);
    SetVisible(false);
    canPickup = false;
}
