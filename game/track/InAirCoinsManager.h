#pragma once
// The jetpack's coin trail: a line of coins at flight height that wanders from lane to lane along a
// smooth lateral curve. The coins are placed one per frame while the flight goes on.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Coin;
class CoinPool;
class Flypack;
class Track;

class InAirCoinsManager : public engine::Component {
    ENGINE_COMPONENT(InAirCoinsManager, engine::Component)
public:
    static InAirCoinsManager* Instance();

    float stayInTrackDistance = 60;
    float coinDistance = 30;
    engine::Ref<CoinPool> coinPool;
    std::vector<engine::Ref<Coin>> coins;
    engine::AnimationCurve curve;  // lateral x over z
    engine::Ref<::Flypack> flypack;
    engine::Ref<::Track> track;

    void Spawn(float startZ, float length, float height);
    void ReleaseCoins();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;

private:
    engine::Sequence PlaceCoins(float startZ, float length, float height);
    void Resolve();
    // Room for a trail of `length` whose lane changes come every `step`.
    void ReserveFor(float length, float step);
    engine::SequenceHandle _placing = 0;
};
