#pragma once
// A train that drives toward the runner. Its moving car (the first child) is placed each frame from
// the runner's progress, not simulated: at distance d ahead of the object the car stands d × speed
// beyond it, so runner and train reach the object's z together. The collision box is shortened and
// moved to where they meet. When the runner dies, trains close ahead switch to an autopilot and keep
// rolling on their own; farther ones keep following the stopped runner, so they stand still.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
class BoxCollider;
class CharacterController;
}  // namespace engine
class Game;

class MovingTrain : public engine::Component {
    ENGINE_COMPONENT(MovingTrain, engine::Component)
public:
    // The trains in play and the runner they follow, one set per world.
    struct SharedState {
        SharedState() { activeTrains.reserve(64); }  // room for the trains of every piece in play
        std::vector<engine::Ref<MovingTrain>> activeTrains;
        engine::Ref<engine::CharacterController> characterController;
    };
    static SharedState& Shared();

    bool autoPilot = false;
    static constexpr float autoPilotActivationDistance = 200;
    engine::Ref<Game> game;
    bool isInitialized = false;
    bool isPaused = false;
    float speed = 1;
    bool startSound = false;
    engine::Ref<engine::GameObject> train;
    engine::Ref<engine::BoxCollider> trainCollider;
    float trainCount = 3;
    engine::Ref<engine::AudioSource> trainPassSource;
    std::string trianPassClip;

    // Trains whose collision box begins less than autoPilotActivationDistance ahead drive on alone.
    static void ActivateAutoPilot();

    void OnActivate();
    void OnDeactivate();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static float CharacterZ();
    void TakeCharacter();
    void HandlePause(bool paused);
    engine::EventHandle _pauseHandle = 0;
};
