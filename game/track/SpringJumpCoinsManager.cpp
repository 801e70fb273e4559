/*
 * Takes coins from CoinPool to lay rows, and lists them in coins across placeRow calls until
 * ReleaseCoins hands them back together.
 */
#include "game/track/SpringJumpCoinsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/track/Coin.h"
#include "game/track/CoinPool.h"
#include "game/track/Track.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(SpringJumpCoinsManager);

SpringJumpCoinsManager* SpringJumpCoinsManager::Instance() {
    return engine::SceneInstance<SpringJumpCoinsManager>();
}

void SpringJumpCoinsManager::Awake() {
    coinPool = CoinPool::Instance();
    track = Track::Instance();
}

void SpringJumpCoinsManager::placeRow(float z, float height) {
    // Retries the lookup in case Awake found no pool or track.
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!track) track = Track::Instance();
    CoinPool* pool = coinPool.get();
    if (!pool) return;
    for (float x : {0.f, 20.f, 40.f}) {
        Coin* coin = pool->GetCoin();
        // A pool that runs dry leaves a shorter row, whose placed coins stay listed for release.
        if (!coin) return;
        // Track measures x from its left lane; without a track, x is a world coordinate.
        const engine::Vector3 at = track ? track->GetPosition(x, z) : engine::Vector3(x, 0, z);
        coin->transform().SetPosition(at + engine::Vector3(0, height, 0));
        TrackObject::On(coin->gameObject()).Activate();
        coins.push_back(coin);
    }
}

void SpringJumpCoinsManager::ReleaseCoins() {
    if (CoinPool* pool = coinPool.get()) pool->Put(coins);
    // Emptied so that a second release cannot put the same coins back twice.
    coins.clear();
}
