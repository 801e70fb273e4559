/*
 * Holds requested power-ups until the character is running in a live game, then starts them.
 * Request checks the name and queues it, FireIfDue waits for the right moment and empties the
 * queue, and Fire turns each name into a call on the game or on the attachment collection.
 */
#include "game/pickups/CharacterAttachmentGrant.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/app/Trace.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/ScoreMultiplierAttachment.h"
#include "game/pickups/SuperShoes.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"
#include "game/run/Running.h"

CharacterAttachmentGrant& CharacterAttachmentGrant::Instance() {
    return engine::World::Current().Service<CharacterAttachmentGrant>();
}

const std::vector<std::string>& CharacterAttachmentGrant::Kinds() {
    static const std::vector<std::string> kinds{"jetpack",    "headstart",  "pogo",  "magnet",
                                                "multiplier", "supershoes", "helmet"};
    return kinds;
}

bool CharacterAttachmentGrant::Request(const std::string& kind) {
    const auto& kinds = Kinds();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        engine::Log::Warning("Unknown power-up to grant: " + kind);
        return false;
    }
    // Duplicates are kept: "magnet" asked for twice is fired twice, and the second Add meets a
    // magnet that is already active.
    Instance().pending.push_back(kind);
    return true;
}

void CharacterAttachmentGrant::FireIfDue() {
    if (pending.empty()) return;
    Game* game = Game::Instance();
    // Returning here leaves the queue as it is, so the requests wait for a later frame.
    if (!game || !game->IsInGame.Value() || game->isDead) return;
    Running* running = game->running.get();
    if (!running || game->characterState.get() != running) return;
    // The queue is emptied before anything fires, so each request is used once, and one made
    // during the firing waits for the next call.
    const std::vector<std::string> kinds = std::move(pending);
    pending.clear();
    for (const auto& kind : kinds) Fire(kind);
}

void CharacterAttachmentGrant::Fire(const std::string& kind) {
    Game* game = Game::Instance();
    CharacterAttachmentCollection* attachments = game ? game->Attachment() : nullptr;
    if (!game) return;
    if (Trace::On()) Trace::Write("powerup", {{"kind", kind}, {"state", "granted"}});
    if (kind == "jetpack") {
        game->StartFlypack();
    } else if (kind == "headstart") {
        game->Megaheadstart();
    } else if (kind == "pogo") {
        // The three kinds above go through the game and need no collection. This test guards the
        // branches below, which all use it.
        game->PickupPogostick(true);
    } else if (!attachments) {
        engine::Log::Warning("No power-up attachments in the scene to grant " + kind);
    } else if (kind == "magnet") {
        if (auto* a = attachments->CoinMagnet()) attachments->Add(*a);
    } else if (kind == "multiplier") {
        if (auto* a = attachments->Multiplier()) attachments->Add(*a);
    } else if (kind == "supershoes") {
        if (auto* a = attachments->SuperShoes()) attachments->Add(*a);
    } else if (kind == "helmet") {
        PlayerInfo& profile = PlayerInfo::Instance();
        // Raises an amount of 0 to 1 before the helmet starts; an amount of 1 or more is left
        // alone.
        if (profile.GetUpgradeAmount(PropType::helmet) < 1)
            profile.IncreaseUpgradeAmount(PropType::helmet, 1);
        if (auto* a = attachments->Helmet()) attachments->Add(*a);
    }
}
