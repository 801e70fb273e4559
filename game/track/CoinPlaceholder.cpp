/*
 * Keeps at most one borrowed coin at the object's own position, with the coin ref also telling
 * whether one is out. The track object's events call OnActivate to fill it and OnDeactivate to
 * empty it, until OnDestroy unsubscribes both.
 */
#include "game/track/CoinPlaceholder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/track/Coin.h"
#include "game/track/CoinPool.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(CoinPlaceholder);

void CoinPlaceholder::Awake() {
    coinPool = CoinPool::Instance();
    transform().ReserveChildren(1);  // the coin it holds while its piece is in play
    TrackObject& track = TrackObject::On(gameObject());
    _trackObject = &track;
    _onActivate = track.OnActivate.Add([this] { OnActivate(); });
    _onDeactivate = track.OnDeactivate.Add([this] { OnDeactivate(); });
}

void CoinPlaceholder::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) {
        track->OnActivate.Remove(_onActivate);
        track->OnDeactivate.Remove(_onDeactivate);
    }
}

void CoinPlaceholder::OnActivate() {
    if (!coinPool) coinPool = CoinPool::Instance();
    CoinPool* pool = coinPool.get();
    // A coin already held is kept: borrowing another would overwrite the ref, and the first could
    // no longer be returned.
    if (!pool || coin) return;
    Coin* c = pool->GetCoin();
    if (!c) return;
    coin = c;
    c->transform().SetParent(&transform(), false);
    c->transform().SetPosition(transform().position());
    TrackObject::On(c->gameObject()).Activate();
}

void CoinPlaceholder::OnDeactivate() {
    Coin* c = coin.get();
    // Nothing is held when the pool was absent or had no coin to lend.
    if (!c) return;
    TrackObject::On(c->gameObject()).Deactivate();
    if (CoinPool* pool = coinPool.get()) pool->Put(*c);
    // Lets the next activation borrow again.
    coin.Reset();
}
