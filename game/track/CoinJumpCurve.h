#pragma once
// Coins along the runner's own jump arc, starting at the object: the arc's length is the jump length
// at the run's speed, so the coins lie exactly where a jump from here passes. When the speed changes
// while the piece is laid, the coins are spread over the new arc.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Character;
class Coin;
class CoinPool;
class Game;
class TrackObject;

class CoinJumpCurve : public engine::Component {
    ENGINE_COMPONENT(CoinJumpCurve, engine::Component)
public:
    float curveOffset = 0;
    float coinSpacing = 15;
    float beginRatio = 0;
    float endRatio = 1;
    bool superSneakers = false;
    int activation = 0;
    engine::Ref<::Character> character;
    engine::Ref<CoinPool> coinPool;
    std::vector<engine::Ref<Coin>> coins;
    engine::Ref<::Game> game;

    float JumpHeight() const;
    // How many coins the arc borrows when its piece is laid at run speed s.
    int CoinCount(float s) const;
    // The arc point at ratio r for run speed s.
    engine::Vector3 ArcPoint(float r, float s) const;
    void OnActivate();
    void OnDeactivate();
    void OnSpeedChanged(float speed);

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    float JumpLength(float speed) const;
    std::string ObjectPath() const;
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0, _onDeactivate = 0, _onSpeed = 0;
};
