#pragma once
// The pogo stick's coin rows: three coins across the lanes at a given z and height.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Coin;
class CoinPool;
class Track;

class SpringJumpCoinsManager : public engine::Component {
    ENGINE_COMPONENT(SpringJumpCoinsManager, engine::Component)
public:
    static SpringJumpCoinsManager* Instance();

    engine::Ref<CoinPool> coinPool;
    std::vector<engine::Ref<Coin>> coins;
    engine::Ref<::Track> track;

    void placeRow(float z, float height);
    void ReleaseCoins();

    void Awake() override;
};
