/*
 * Slides a child coin along z so that it reaches this object's position just as the runner does.
 * Until autopilot is set, Update derives the child's offset from the runner's distance; afterwards
 * the child moves on by itself. Activation enters the component in a list kept per world, which
 * ActivateAutoPilot walks, and deactivation or destruction takes it out.
 */
#include "game/track/MovingCoin.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(MovingCoin);

namespace {
struct MovingCoinList {
    std::vector<engine::Ref<MovingCoin>> coins;
};
}  // namespace

std::vector<engine::Ref<MovingCoin>>& MovingCoin::activecoins() {
    return engine::World::Current().Service<MovingCoinList>().coins;
}

void MovingCoin::Load(const nlohmann::json& data) { engine::JsonRead(data, "speed", speed); }

void MovingCoin::Awake() {
    game = Game::Instance();
    if (engine::Transform* first = transform().GetChild(0)) {
        coin = &first->gameObject();
        // Parked 200 units below until OnActivate brings it up.
        first->SetLocalPosition({0, -200, 0});
    } else {
        engine::Log::Warning("No coin child");
    }
    SetEnabled(false);
    TrackObject& track = TrackObject::On(gameObject());
    _trackObject = &track;
    _onActivate = track.OnActivate.Add([this] { OnActivate(); });
    _onDeactivate = track.OnDeactivate.Add([this] { OnDeactivate(); });
    originePos = transform().localPosition();
}

void MovingCoin::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) {
        track->OnActivate.Remove(_onActivate);
        track->OnDeactivate.Remove(_onDeactivate);
    }
    // The world may already be gone at this point, and the list is only looked up, so that
    // destruction does not create one.
    if (engine::World* w = engine::World::CurrentOrNull())
        if (auto* list = w->ServiceIfExists<MovingCoinList>())
            std::erase_if(list->coins,
                          [this](const engine::Ref<MovingCoin>& c) { return !c || c.get() == this; });
}

float MovingCoin::CharacterZ() const {
    const Character* runner = Character::Instance();
    return runner ? runner->transform().position().z : 0.f;
}

void MovingCoin::OnActivate() {
    auto& list = activecoins();
    // A second activation without a deactivation between must not list the coin twice.
    if (std::find(list.begin(), list.end(), engine::Ref<MovingCoin>(this)) == list.end())
        list.push_back(this);
    SetEnabled(true);
    autoPilot = false;
    // Restored before the offset is worked out, since the distance is measured from this object's
    // position.
    transform().SetLocalPosition(originePos);
    if (engine::GameObject* c = coin.get())
        c->transform().SetLocalPosition({0, 0, (transform().position().z - CharacterZ()) * speed});
}

void MovingCoin::OnDeactivate() {
    std::erase_if(activecoins(), [this](const engine::Ref<MovingCoin>& c) { return !c || c.get() == this; });
    SetEnabled(false);
}

void MovingCoin::Update() {
    if (!game) game = Game::Instance();
    Game* g = game.get();
    engine::GameObject* c = coin.get();
    if (!g || !c) return;
    if (!autoPilot) {
        // With the object at z 500, unrotated and unscaled, and speed 0.5, a runner at 300 puts
        // the coin at 600 and a runner at 400 puts it at 550; both meet at 500.
        const float d = (transform().position().z - CharacterZ()) * speed;
        c->transform().SetPosition(transform().TransformPoint({0, 0, d}));
    } else {
        // The same rate at which the offset shrinks while the runner moves at currentSpeed, but no
        // longer tied to where the runner is.
        c->transform().Translate({0, 0, -speed * g->currentSpeed * engine::Time::deltaTime()});
    }
}

void MovingCoin::ActivateAutoPilot() {
    const Character* runner = Character::Instance();
    const float characterZ = runner ? runner->transform().position().z : 0.f;
    for (auto& ref : activecoins()) {
        MovingCoin* m = ref.get();
        if (!m || !m->coin) continue;
        const engine::Collider* collider = m->coin->GetComponentInChildren<engine::Collider>(true);
        // Measured from the collider's near face when there is one, so a long object counts from
        // its front.
        const float nearZ = collider ? collider->bounds().min.z : m->coin->transform().position().z;
        // The difference is signed, so coins already behind the runner qualify too. The flag stays
        // set until the next OnActivate.
        if (nearZ - characterZ < autoPilotActivationDistance) m->autoPilot = true;
    }
}
