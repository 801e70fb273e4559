/*
 * Borrows coins from the pool and sets them on a parabola as long as the runner's jump at the
 * current speed. The track object's events drive it: activation places the coins and starts
 * listening for speed changes, a speed change moves those same coins without borrowing more, and
 * deactivation stops listening before the coins go back. CoinCount repeats the steps of the
 * placing loop, so the two must be changed together or the room reserved in Awake no longer fits.
 */
#include "game/track/CoinJumpCurve.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/CoinPool.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(CoinJumpCurve);

void CoinJumpCurve::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "curveOffset", curveOffset);
    engine::JsonRead(data, "coinSpacing", coinSpacing);
    engine::JsonRead(data, "beginRatio", beginRatio);
    engine::JsonRead(data, "endRatio", endRatio);
    engine::JsonRead(data, "superSneakers", superSneakers);
}

void CoinJumpCurve::Awake() {
    character = Character::Instance();
    coinPool = CoinPool::Instance();
    game = Game::Instance();
    TrackObject& track = TrackObject::On(gameObject());
    _trackObject = &track;
    _onActivate = track.OnActivate.Add([this] { OnActivate(); });
    _onDeactivate = track.OnDeactivate.Add([this] { OnDeactivate(); });
    // Room for the most coins the arc holds (the longest jump, at the track's top speed), so laying
    // it in a run needs no heap.
    if (const Game* g = game.get()) {
        const int most = CoinCount(g->TopSpeed());
        coins.reserve(std::size_t(most));
        transform().ReserveChildren(std::size_t(most));
    }
}

void CoinJumpCurve::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) {
        track->OnActivate.Remove(_onActivate);
        track->OnDeactivate.Remove(_onDeactivate);
    }
    // _onSpeed is still set here if the object is destroyed while its piece is laid; the game must
    // then drop the callback, which captures this object.
    if (Game* g = game.get(); g && _onSpeed) g->OnSpeedChanged.Remove(_onSpeed);
}

float CoinJumpCurve::JumpHeight() const {
    const Character* c = character.get();
    if (!c) return superSneakers ? 40.f : 20.f;
    return superSneakers ? c->jumpHeightSuperShoes : c->jumpHeightNormal;
}

float CoinJumpCurve::JumpLength(float speed) const {
    const Character* c = character.get();
    // Without a character the length is 0, which makes the callers place and count no coins.
    return c ? c->JumpLength(speed, JumpHeight()) : 0.f;
}

int CoinJumpCurve::CoinCount(float s) const {
    const float L = JumpLength(s);
    int n = 0;
    // The end is exclusive: a length of 100 with spacing 15 and ratios 0 and 1 gives d = 0, 15 up
    // to 90, so 7 coins. A spacing of 0 would loop forever, hence the test.
    if (L > 0 && coinSpacing > 0)
        for (float d = L * beginRatio; d < L * endRatio; d += coinSpacing) ++n;
    return n;
}

engine::Vector3 CoinJumpCurve::ArcPoint(float r, float s) const {
    const float L = JumpLength(s);
    return transform().position() + transform().forward() * (L * (r - curveOffset)) +
           transform().up() * (4.f * r * (1.f - r) * JumpHeight());
}

std::string CoinJumpCurve::ObjectPath() const {
    std::string path;
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        path = "/" + t->gameObject().name + path;
    return path;
}

void CoinJumpCurve::OnActivate() {
    if (activation == 1) engine::Log::Error("CoinJumpCurve has been activate twice. " + ObjectPath());
    ++activation;
    if (!character) character = Character::Instance();
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!game) game = Game::Instance();
    Game* g = game.get();
    CoinPool* pool = coinPool.get();
    const float s = g ? g->currentLevelSpeed : 0.f;
    const float L = JumpLength(s);
    // A jump of no length (no speed yet) or no spacing places nothing.
    if (pool && L > 0 && coinSpacing > 0) {
        for (float d = L * beginRatio; d < L * endRatio; d += coinSpacing) {
            Coin* coin = pool->GetCoin();
            // An exhausted pool cuts the arc short; the coins placed so far stay.
            if (!coin) break;
            coin->transform().SetParent(&transform(), false);
            // The point is in world space, so it is set after the parent, whose transform would
            // otherwise still shift the coin.
            coin->transform().SetPosition(ArcPoint(d / L, s));
            TrackObject::On(coin->gameObject()).Activate();
            coins.push_back(coin);
        }
    }
    // A handle of 0 means not subscribed; the test keeps a repeated activation from adding a
    // second callback.
    if (g && !_onSpeed) _onSpeed = g->OnSpeedChanged.Add([this](float speed) { OnSpeedChanged(speed); });
}

void CoinJumpCurve::OnSpeedChanged(float speed) {
    const std::size_t n = coins.size();
    for (std::size_t i = 0; i < n; ++i) {
        Coin* coin = coins[i].get();
        if (!coin) continue;
        // A single coin has no place along the arc but its start.
        const float r = n > 1 ? float(i) / float(n - 1) : 0.f;
        coin->transform().SetPosition(ArcPoint(r, speed));
    }
}

void CoinJumpCurve::OnDeactivate() {
    if (Game* g = game.get(); g && _onSpeed) g->OnSpeedChanged.Remove(_onSpeed);
    // Back to 0 so that the next activation subscribes again.
    _onSpeed = 0;
    for (auto& c : coins)
        if (Coin* coin = c.get()) TrackObject::On(coin->gameObject()).Deactivate();
    --activation;
    if (CoinPool* pool = coinPool.get()) pool->Put(coins);
    coins.clear();
}
