/*
 * Places a train's first child from the gap between the runner and the train object. Awake finds
 * the child, the box and the runner and leaves the component disabled; the TrackObject's events
 * then start and end each spell in play through OnActivate and OnDeactivate. Activated trains sit
 * in a per-world list, which ActivateAutoPilot scans when the cars must stop following the runner.
 * OnDeactivate and OnDestroy both take the train out of that list and drop its pause listener.
 */
#include "game/track/MovingTrain.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/run/Game.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(MovingTrain);

MovingTrain::SharedState& MovingTrain::Shared() { return engine::World::Current().Service<SharedState>(); }

void MovingTrain::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "speed", speed);
    engine::JsonRead(data, "trainCount", trainCount);
    engine::JsonRead(data, "trianPassClip", trianPassClip);
}

// Without a controller the runner counts as standing at z 0, so the gap is then the object's own
// world z.
float MovingTrain::CharacterZ() {
    engine::CharacterController* body = Shared().characterController.get();
    return body ? body->transform().position().z : 0.f;
}

// The controller is shared by all trains of the world and looked up again only while the reference
// is empty.
void MovingTrain::TakeCharacter() {
    SharedState& s = Shared();
    if (!s.characterController) s.characterController = Game::Charactercontroller();
}

void MovingTrain::Awake() {
    game = Game::Instance();
    // If the game is not through its own awake yet, the lookup is left to OnActivate and Update,
    // which repeat it.
    if (game && game->awakeDone) TakeCharacter();
    if (transform().childCount() == 0) {
        engine::Log::Warning("No train child");
    } else {
        train = &transform().GetChild(0)->gameObject();
        // Parked far below the object until OnActivate brings the car up.
        train->transform().SetLocalPosition({0, -200, 0});
    }
    trainCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = trainCollider.get()) {
        const float share = speed + 1;
        if (std::fabs(share) < 1e-4f) {
            engine::Log::Warning(
                "A moving train with speed -1 never meets the runner; its box stays as authored: " +
                gameObject().name);
        } else {
            // Runner and car close in together, so a point authored at offset p from the object is
            // met at p / (speed + 1). With speed 1 and trainCount 3, a box 90 long becomes 45 long
            // and its centre lies at 91 / 2 = 45.5. The check above keeps a speed of -1 from
            // dividing by zero.
            box->size.z = box->size.z / share;
            box->center = {0, box->size.y * 0.5f, (trainCount * 30 + 1) / share};
        }
    }
    SetEnabled(false);
    if (TrackObject* hook = gameObject().GetComponent<TrackObject>()) {
        hook->OnActivate.Add([this] { OnActivate(); });
        hook->OnDeactivate.Add([this] { OnDeactivate(); });
    } else {
        engine::Log::Warning("A moving train needs a TrackObject on its object: " + gameObject().name);
    }
    engine::AudioSource& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    source.spatialBlend = 1;
    source.clipName = trianPassClip;
    trainPassSource = &source;
    isInitialized = true;
}

void MovingTrain::OnActivate() {
    std::vector<engine::Ref<MovingTrain>>& activeTrains = Shared().activeTrains;
    // Taking itself out first keeps a single entry when the train is activated twice in a row;
    // dead references go in the same pass.
    std::erase_if(activeTrains, [this](const engine::Ref<MovingTrain>& t) { return !t || t.get() == this; });
    activeTrains.emplace_back(this);
    SetEnabled(true);
    autoPilot = false;
    if (!game) game = Game::Instance();
    if (Game* g = game.get()) {
        // Only one handle is remembered, so an earlier listener must go before a new one is added,
        // or it could no longer be removed.
        if (_pauseHandle) g->OnPauseChange.Remove(_pauseHandle);
        _pauseHandle = g->OnPauseChange.Add([this](bool paused) { HandlePause(paused); });
    }
    TakeCharacter();
    // Placed at once, not at the first Update: with a gap of 120 and speed 1 the car starts 120
    // beyond the object, 240 from the runner.
    if (engine::GameObject* car = train.get())
        car->transform().SetLocalPosition({0, 0, (transform().position().z - CharacterZ()) * speed});
    startSound = true;
}

void MovingTrain::Update() {
    TakeCharacter();
    const float characterZ = CharacterZ();
    const float z = transform().position().z;
    // The gap is measured to the object, not to the car: at speed 1 the car is still almost 100
    // units from the runner when this fires. The flag is cleared even without a source, so this
    // runs once per activation.
    if (startSound && z - characterZ < 50) {
        if (engine::AudioSource* source = trainPassSource.get()) {
            source->volume = world().random.RangeHalfOpen(0.1f, 0.3f);
            source->loop = false;
            source->Play();
        }
        startSound = false;
    }
    engine::GameObject* car = train.get();
    if (!car) return;
    if (!autoPilot) {
        // Absolute placement, so no error builds up over frames; once the runner is past the
        // object the gap is negative and the car comes out on the near side.
        car->transform().SetLocalPosition({0, 0, (z - characterZ) * speed});
    } else {
        // Autopilot moves the car by steps from where it last stood, so the switch causes no jump.
        // At speed 1 and currentSpeed 100, a frame of 0.02 s moves it 2 units; without a game it
        // stands still.
        const float runSpeed = game ? game->currentSpeed : 0.f;
        car->transform().Translate({0, 0, -speed * runSpeed * world().clock.deltaTime});
    }
}

void MovingTrain::OnDeactivate() {
    if (Game* g = game.get(); g && _pauseHandle) g->OnPauseChange.Remove(_pauseHandle);
    // Zeroed so that a later OnDestroy does not remove the same handle again.
    _pauseHandle = 0;
    if (engine::AudioSource* source = trainPassSource.get()) source->Stop();
    std::erase_if(Shared().activeTrains,
                  [this](const engine::Ref<MovingTrain>& t) { return !t || t.get() == this; });
    SetEnabled(false);
    if (engine::GameObject* car = train.get()) car->transform().SetLocalPosition({0, -100, 0});
}

void MovingTrain::HandlePause(bool paused) {
    if (paused) {
        // The engine's sources have no pause; the pass sound is a one-off, so stopping it is the same.
        if (engine::AudioSource* source = trainPassSource.get(); source && source->isPlaying())
            source->Stop();
        isPaused = true;
    } else {
        isPaused = false;
    }
}

void MovingTrain::OnDestroy() {
    // A train can be destroyed while still in play; its pause listener captures this object and
    // must not outlive it.
    if (Game* g = game.get(); g && _pauseHandle) g->OnPauseChange.Remove(_pauseHandle);
    std::erase_if(Shared().activeTrains,
                  [this](const engine::Ref<MovingTrain>& t) { return !t || t.get() == this; });
}

void MovingTrain::ActivateAutoPilot() {
    std::vector<engine::Ref<MovingTrain>>& activeTrains = Shared().activeTrains;
    // The loop below uses each reference unchecked, so dead ones have to go first.
    std::erase_if(activeTrains, [](const engine::Ref<MovingTrain>& t) { return !t; });
    const float characterZ = CharacterZ();
    for (const auto& ref : activeTrains) {
        MovingTrain* t = ref.get();
        const float nearEdge =
            t->trainCollider ? t->trainCollider->bounds().min.z : t->transform().position().z;
        // A near edge at 1150 with the runner at 1000 gives 150 and switches; exactly 200 does
        // not. Trains already beside or behind the runner give smaller or negative values and
        // switch too.
        if (nearEdge - characterZ < autoPilotActivationDistance) t->autoPilot = true;
    }
}
