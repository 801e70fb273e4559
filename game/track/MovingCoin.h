#pragma once
// A coin that drives toward the runner like a moving train: its child coin closes in on the object
// exactly as the runner does, so both arrive together. When the runner dies, nearby moving coins go
// on by themselves (autopilot) instead of freezing with the stopped runner.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Game;
class TrackObject;

class MovingCoin : public engine::Component {
    ENGINE_COMPONENT(MovingCoin, engine::Component)
public:
    // Moving coins currently activated (per world).
    static std::vector<engine::Ref<MovingCoin>>& activecoins();
    static constexpr float autoPilotActivationDistance = 200;
    // Switches every listed coin less than autoPilotActivationDistance ahead of the runner to autopilot.
    static void ActivateAutoPilot();

    bool autoPilot = false;
    engine::Vector3 originePos{0};
    engine::Ref<engine::GameObject> coin;
    engine::Ref<::Game> game;
    float speed = 1;

    void OnActivate();
    void OnDeactivate();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float CharacterZ() const;
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0, _onDeactivate = 0;
};
