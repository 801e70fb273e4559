/*
 * Plans a lateral curve that changes lanes along a flight, then lays coins borrowed from the pool
 * along it. Spawn rebuilds the curve and starts PlaceCoins, which samples it at each coin's z;
 * ReleaseCoins stops the placing and returns the list. Spawn does not empty the coin list, so
 * coins of an earlier trail stay in it until ReleaseCoins is called.
 */
#include "game/track/InAirCoinsManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/data/Upgrades.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/CoinPool.h"
#include "game/track/Track.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(InAirCoinsManager);

InAirCoinsManager* InAirCoinsManager::Instance() { return engine::SceneInstance<InAirCoinsManager>(); }

void InAirCoinsManager::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "stayInTrackDistance", stayInTrackDistance);
    engine::JsonRead(data, "coinDistance", coinDistance);
}

void InAirCoinsManager::Awake() { Resolve(); }

void InAirCoinsManager::Start() {
    Instance();  // this scene's entry for the manager is made now, not at the first flight
    // Room ahead for the longest trail a flight can lay: the longest flypack time of the upgrade
    // table, with the look ahead, at the flypack's speed over the run's top speed.
    const Game* game = Game::Instance();
    const Flypack* pack = flypack.get();
    const Upgrade* row = Upgrades::Instance().Find(PropType::flypack);
    if (!game || !pack || !row || !row->durations || row->durations->empty()) return;
    const float longest = *std::max_element(row->durations->begin(), row->durations->end());
    // For example, 10 seconds of flight plus 2 of look ahead, at top speed 100 and speedup 3, make
    // a trail of 3600 units.
    ReserveFor((longest + pack->flyAheadDuration) * game->TopSpeed() * pack->speedup,
               pack->characterChangeTrackLength + stayInTrackDistance);
}

// The extra one covers a last, partial step: length 3600 with step 120 gives room for 93 keys, and
// coinDistance 30 for 121 coins. The checks keep a zero spacing out of the divisions.
void InAirCoinsManager::ReserveFor(float length, float step) {
    if (step > 0) curve.Reserve(3 * (std::size_t(length / step) + 1));  // three keys a step
    if (coinDistance > 0) coins.reserve(std::size_t(length / coinDistance) + 1);
}

// Fills only the references still empty, so Spawn can call it again for objects that did not exist
// yet at Awake.
void InAirCoinsManager::Resolve() {
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!flypack) flypack = Flypack::Instance();
    if (!track) track = Track::Instance();
}

void InAirCoinsManager::Spawn(float startZ, float length, float height) {
    Resolve();
    Track* t = track.get();
    const int lanes = t ? std::max(1, t->numberOfTracks) : 3;
    const float changeLength = flypack ? flypack->characterChangeTrackLength : 60.f;
    auto laneX = [t](int lane) { return t ? t->GetTrackX(lane) : 20.f * float(lane); };
    curve.Clear();
    int lane = 1;
    const float step = changeLength + stayInTrackDistance;
    ReserveFor(length, step);  // a trail longer than any before reaches the heap once, here
    for (float z = startZ; z < startZ + length && step > 0; z += step) {
        // Each step holds a lane, then crosses to the next. With 60 for both distances and startZ
        // 0, lane 1 has keys at 0 and 60 and the drawn lane has one at 120, where the next step
        // begins with the same x.
        curve.AddKey(z, laneX(lane));
        curve.AddKey(z + stayInTrackDistance, laneX(lane));
        // The clamp turns a draw past the edge into staying: in lane 0 a draw of -1 gives 0 again.
        lane = std::clamp(lane + world().random.RangeInclusive(-1, 1), 0, lanes - 1);
        curve.AddKey(z + stayInTrackDistance + changeLength, laneX(lane));
    }
    // A placing still under way would go on with the old range over the new curve.
    if (_placing) StopSequence(_placing);
    _placing = StartSequence(PlaceCoins(startZ, length, height));
}

engine::Sequence InAirCoinsManager::PlaceCoins(float startZ, float length, float height) {
    // Without a positive spacing z would not advance and the loop would not end.
    if (coinDistance <= 0) co_return;
    for (float z = startZ; z < startZ + length; z += coinDistance) {
        // Fetched again for each coin, because the pool or the track may have gone during the
        // frame waited.
        CoinPool* pool = coinPool.get();
        Track* t = track.get();
        if (!pool) co_return;
        Coin* coin = pool->GetCoin();
        if (!coin) co_return;
        const float x = curve.Evaluate(z);
        const engine::Vector3 at = t ? t->GetPosition(x, z) : engine::Vector3(x, 0, z);
        coin->transform().SetPosition(at + engine::Vector3(0, height, 0));
        // Activated only once it is in place, so activation handlers see the final position.
        TrackObject::On(coin->gameObject()).Activate();
        coins.push_back(coin);
        co_await engine::NextFrame();
    }
}

void InAirCoinsManager::ReleaseCoins() {
    // Stopped first, or the sequence would go on borrowing coins after the list was handed back.
    if (_placing) StopSequence(_placing);
    _placing = 0;
    if (CoinPool* pool = coinPool.get()) pool->Put(coins);
    coins.clear();
}
