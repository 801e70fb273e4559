#include "game/track/CoinPool.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/run/Character.h"
#include "game/track/Coin.h"
#include "game/track/PickupRotate.h"
#include "game/track/TrackObject.h"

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

Coin* CoinPool::GetCoin() {
    std::erase_if(coins, [](const engine::Ref<Coin>& c) { return !c; });
    if (coins.empty()) {
        engine::GameObject* made = world().Instantiate(coinTemplate, &transform());
        Coin* coin = made ? made->GetComponent<Coin>() : nullptr;
        if (!coin) {
            engine::Log::Error("CoinPool: the coin template \"" + coinTemplate + "\" makes no coin");
            if (made) world().Destroy(*made);
            return nullptr;
        }
        made->transform().SetPosition(spawnPoint + spawnSpacing * float(coins.size()));
        coin->_inPool = true;
        coins.push_back(coin);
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
            if (Coin* coin = coins[std::size_t(i)].get()) world().Destroy(coin->gameObject());
            coins.erase(coins.begin() + i);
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

void CoinPool::Update() {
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
