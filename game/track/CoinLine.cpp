/*
 * Lays borrowed coins at even steps along the object's forward direction and gives them back when
 * the piece leaves. A line higher than topLevelHight also signs up with the line manager, which
 * can then switch its coins on and off. Activation and deactivation both ask IsTopLevel, so the
 * object must stay on the same side of that height in between, or the line is not taken off the
 * list.
 */
#include "game/track/CoinLine.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/CoinLineManager.h"
#include "game/track/CoinPool.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(CoinLine);

void CoinLine::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "length", length);
    engine::JsonRead(data, "coinSpacing", coinSpacing);
    engine::JsonRead(data, "topLevelHight", topLevelHight);
}

void CoinLine::Awake() {
    coinPool = CoinPool::Instance();
    coinLineManager = CoinLineManager::Instance();
    TrackObject& track = TrackObject::On(gameObject());
    _trackObject = &track;
    _onActivate = track.OnActivate.Add([this] { OnActivate(); });
    _onDeactivate = track.OnDeactivate.Add([this] { OnDeactivate(); });
    // Room for the line's coins, so laying it in a run needs no heap.
    const int coins = CoinCount();
    activeCoins.reserve(std::size_t(coins));
    transform().ReserveChildren(std::size_t(coins));
}

void CoinLine::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) {
        track->OnActivate.Remove(_onActivate);
        track->OnDeactivate.Remove(_onDeactivate);
    }
}

// Steps exactly as OnActivate does, so the reserved room matches. The end is exclusive: length 100
// with spacing 15 gives 7 coins, the last at 90, while length 90 gives 6.
int CoinLine::CoinCount() const {
    int n = 0;
    if (coinSpacing > 0)
        for (float d = 0; d < length; d += coinSpacing) ++n;
    return n;
}

// Uses the world height and a strict comparison, so an object exactly at the limit is not top
// level.
bool CoinLine::IsTopLevel() const { return transform().position().y > topLevelHight; }

void CoinLine::OnActivate() {
    if (!coinPool) coinPool = CoinPool::Instance();
    CoinPool* pool = coinPool.get();
    if (!pool) return;
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 forward = transform().forward();
    // A spacing of 0 or less would never end the line: such a line holds no coins.
    if (coinSpacing > 0) {
        for (float d = 0; d < length; d += coinSpacing) {
            Coin* coin = pool->GetCoin();
            // When the pool has no coin left the line simply ends early.
            if (!coin) break;
            coin->transform().SetParent(&transform(), false);
            coin->transform().SetPosition(origin + forward * d);
            TrackObject::On(coin->gameObject()).Activate();
            activeCoins.push_back(coin);
        }
    }
    if (!IsTopLevel()) return;
    if (!coinLineManager) coinLineManager = CoinLineManager::Instance();
    // Comes after the coins are laid, because AddLine hides those in activeCoins at that moment,
    // and before the check below, which may show them again for a runner already up there.
    if (CoinLineManager* manager = coinLineManager.get()) manager->AddLine(*this);
    Character* runner = Character::Instance();
    Game* game = Game::Instance();
    const bool flying = game && game->IsInFlypackMode();
    if (runner && runner->transform().position().y > topLevelHight && !flying) ToggleCoinVisibility(true);
}

void CoinLine::OnDeactivate() {
    for (auto& c : activeCoins)
        if (Coin* coin = c.get()) TrackObject::On(coin->gameObject()).Deactivate();
    if (CoinPool* pool = coinPool.get()) pool->Put(activeCoins);
    // Emptied before RemoveLine, which shows the line's coins: by then there are none left to
    // touch, so coins already back in the pool keep their state.
    activeCoins.clear();
    if (IsTopLevel())
        if (CoinLineManager* manager = coinLineManager.get()) manager->RemoveLine(*this);
}

void CoinLine::ToggleCoinVisibility(bool visible) {
    for (auto& c : activeCoins) {
        Coin* coin = c.get();
        if (!coin) continue;
        // A coin already collected stays hidden when the line is shown again.
        const bool show = visible && coin->canPickup;
        for (auto* r : coin->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            r->SetEnabled(show);
    }
}
