#include "game/track/CoinPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/CoinJumpCurve.h"
#include "game/track/CoinLine.h"
#include "game/track/CoinPlaceholder.h"
#include "game/track/PickupRotate.h"
#include "game/track/Track.h"
#include "game/track/TrackObject.h"
#include "game/track/TrackPiece.h"

ENGINE_REGISTER_COMPONENT(CoinPool);

CoinPool* CoinPool::Instance() { return engine::SceneInstance<CoinPool>(); }

void CoinPool::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "coinTemplate", coinTemplate);
    engine::JsonRead(data, "numDeletedPerCleanup", numDeletedPerCleanup);
    engine::JsonRead(data, "cleanupIntervalInSeconds", cleanupIntervalInSeconds);
    engine::JsonRead(data, "spawnPoint", spawnPoint);
    engine::JsonRead(data, "spawnSpacing", spawnSpacing);
}

void CoinPool::Awake() {
    activeRotatePickups.reserve(64);  // the turning pickups of the pieces in play
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        if (!go.GetComponent<TrackObject>()) continue;
        Coin* coin = go.GetComponent<Coin>();
        if (!coin) continue;
        coin->_inPool = true;
        coins.push_back(coin);
    }
}

void CoinPool::OnEnable() { _trimming = StartSequence(Trim()); }

void CoinPool::OnDisable() {
    StopSequence(_trimming);
    _trimming = 0;
}

int CoinPool::CoinsHeldBy(engine::GameObject& piece, float speed) {
    int n = 0;
    for (const CoinLine* line : piece.GetComponentsInChildren<CoinLine>(true)) n += line->CoinCount();
    for (const CoinJumpCurve* arc : piece.GetComponentsInChildren<CoinJumpCurve>(true))
        n += arc->CoinCount(speed);
    n += int(piece.GetComponentsInChildren<CoinPlaceholder>(true).size());
    return n;
}

int CoinPool::CoinsForPieces(const std::vector<TrackPiece*>& pieces, float aheadDistance,
                             float cleanUpDistance, float speed) {
    float shortest = 0, longest = 0;
    int fullest = 0;
    for (TrackPiece* piece : pieces) {
        if (!piece || !(piece->zSize > 0)) continue;
        shortest = shortest > 0 ? std::min(shortest, piece->zSize) : piece->zSize;
        longest = std::max(longest, piece->zSize);
        fullest = std::max(fullest, CoinsHeldBy(piece->gameObject(), speed));
    }
    if (!(shortest > 0) || fullest == 0) return 0;
    // A piece stays laid until its end is cleanUpDistance behind the runner, and pieces are laid
    // until one starts aheadDistance ahead: the first and the last laid start less than
    // cleanUpDistance + aheadDistance + a piece's length apart.
    const float span = std::max(cleanUpDistance, 0.f) + std::max(aheadDistance, 0.f) + longest;
    return (int(std::ceil(span / shortest)) + 1) * fullest;
}

int CoinPool::CoinsForTrack(Track& track, float speed) {
    return CoinsForPieces(track.gameObject().GetComponentsInChildren<TrackPiece>(true), track.aheadDistance,
                          track.cleanUpDistance, speed);
}

engine::GameObject& CoinPool::SpareHolder() {
    if (engine::GameObject* holder = _spareHolder.get()) return *holder;
    engine::GameObject& holder = world().CreateObject("Spare coins", &transform());
    holder.SetActive(false);
    _spareHolder = &holder;
    return holder;
}

Coin* CoinPool::MakeCoin() {
    Coin* coin = nullptr;
    std::erase_if(_spares, [](const engine::Ref<Coin>& c) { return !c; });
    engine::GameObject* holder = _spareHolder.get();
    for (std::size_t i = 0; holder && i < _spares.size(); ++i) {
        Coin* spare = _spares[i].get();
        // One trimmed this frame is still on its way to the holder.
        if (spare->transform().parent() != &holder->transform()) continue;
        _spares.erase(_spares.begin() + std::ptrdiff_t(i));
        // Back as a coin fresh from the template would stand: under the pool, unturned, unscaled.
        engine::Transform& t = spare->transform();
        t.SetParent(&transform(), false);
        t.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        t.SetLocalScale(engine::Vector3(1));
        coin = spare;
        break;
    }
    if (!coin) {
        engine::GameObject* made = world().Instantiate(coinTemplate, &transform());
        coin = made ? made->GetComponent<Coin>() : nullptr;
        if (!coin) {
            engine::Log::Error("CoinPool: the coin template \"" + coinTemplate + "\" makes no coin");
            if (made) world().Destroy(*made);
            return nullptr;
        }
    }
    coin->transform().SetPosition(spawnPoint + spawnSpacing * float(coins.size()));
    coin->_inPool = true;
    coins.push_back(coin);
    return coin;
}

void CoinPool::SetReserve(int count) {
    _reserve = std::max(count, 0);
    _reserveWorkedOut = true;
    // The lists that hold idle and spare coins, and the pool's children, get their room now: taking
    // back the coins of a long stretch then reaches the heap no more.
    const std::size_t n = std::size_t(_reserve);
    coins.reserve(n);
    _spares.reserve(n);
    transform().ReserveChildren(n);
    SpareHolder().transform().ReserveChildren(n);
}

Coin* CoinPool::GetCoin() {
    std::erase_if(coins, [](const engine::Ref<Coin>& c) { return !c; });
    if (coins.empty()) {
        if (!_reserveWorkedOut) {
            // Dry for the first time: the track is laying pieces, so they are all there to count.
            Track* track = Track::Instance();
            Game* game = Game::Instance();
            if (track && game) SetReserve(CoinsForTrack(*track, game->TopSpeed()));
        }
        if (!MakeCoin()) return nullptr;
    }
    Coin* coin = coins.front().get();
    coins.erase(coins.begin());
    coin->_inPool = false;
    if (!coin->gameObject().activeSelf()) coin->gameObject().SetActive(true);
    ++numberOfActiveCoins;
    numberOfActiveCoins_high = std::max(numberOfActiveCoins_high, numberOfActiveCoins);
    return coin;
}

void CoinPool::Put(Coin& coin) {
    if (coin._inPool) return;
    engine::Transform& t = coin.transform();
    t.SetParent(&transform(), true);
    const engine::Vector3 p = t.position();
    t.SetPosition({p.x, -1000.f, p.z});
    coin._inPool = true;
    coins.push_back(&coin);
    --numberOfActiveCoins;
}

void CoinPool::Put(std::vector<engine::Ref<Coin>>& coinList) {
    for (auto& c : coinList)
        if (Coin* coin = c.get()) Put(*coin);
}

engine::Sequence CoinPool::Trim() {
    while (true) {
        std::erase_if(coins, [](const engine::Ref<Coin>& c) { return !c; });
        const int idle = int(coins.size());
        const int n = std::min(idle, numDeletedPerCleanup);
        for (int i = idle - 1; i >= std::max(0, idle - 1 - n); --i) {
            Coin* coin = coins[std::size_t(i)].get();
            coins.erase(coins.begin() + i);
            if (!coin) continue;
            // Out of play either way, at the end of the frame; within the reserve it is kept.
            if (KeptCoins() < _reserve) {
                world().PutAway(coin->gameObject(), SpareHolder());
                _spares.push_back(coin);
            } else {
                world().Destroy(coin->gameObject());
            }
        }
        co_await engine::WaitSeconds(std::max(cleanupIntervalInSeconds, 0.1f));
    }
}

void CoinPool::JoinRotating(PickupRotate& pickup) {
    for (auto& p : activeRotatePickups)
        if (p.get() == &pickup) return;
    activeRotatePickups.push_back(&pickup);
}

void CoinPool::LeaveRotating(PickupRotate& pickup) {
    for (auto& p : activeRotatePickups)
        if (p.get() == &pickup) p.Reset();
}

void CoinPool::BuildSpares() {
    for (int i = 0; i < kSparesPerFrame && KeptCoins() < _reserve; ++i) {
        // Made awake at the spawn point, then put away at the end of the frame like a trimmed coin.
        engine::GameObject* made = world().Instantiate(coinTemplate, &transform());
        Coin* coin = made ? made->GetComponent<Coin>() : nullptr;
        if (!coin) {
            // MakeCoin reports a broken template when a coin is wanted; building ahead just stops.
            if (made) world().Destroy(*made);
            _reserve = KeptCoins();
            return;
        }
        coin->transform().SetPosition(spawnPoint);
        world().PutAway(*made, SpareHolder());
        _spares.push_back(coin);
    }
}

void CoinPool::Update() {
    if (_reserveWorkedOut && KeptCoins() < _reserve) BuildSpares();
    if (activeRotatePickups.empty()) return;
    Character* runner = Character::Instance();
    const float characterZ = runner ? runner->transform().position().z : 0.f;
    for (std::size_t i = 0; i < activeRotatePickups.size(); ++i) {
        PickupRotate* p = activeRotatePickups[i].get();
        if (!p || !p->enabled()) continue;
        if (characterZ <= p->z + 50.f)
            p->Rotate();
        else
            p->SetEnabled(false);
    }
    std::erase_if(activeRotatePickups, [](const engine::Ref<PickupRotate>& p) { return !p; });
}
