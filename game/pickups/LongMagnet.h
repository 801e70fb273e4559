#pragma once
// The long-range magnet: a larger pull volume around the character, switched on while at least one
// user holds it (the super shoes, a jumper or glider helmet). Each user is its own holder, so the end
// of one never switches it off under another. It pulls coins without the height rule of the coin
// magnet and collects power-up pickups it touches at once. The start of each run releases every holder.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/VariableBool.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class Character;
class Game;
class OnTriggerObject;

class LongMagnet : public engine::Component {
    ENGINE_COMPONENT(LongMagnet, engine::Component)
public:
    static LongMagnet* Instance();

    float pullSpeed = 200;
    // Where a pulled coin's pivot heads, from the shoes' position. The shoes of our runner sit at its
    // feet, so the content lifts the target to the height coins ride at (a coin dragged below the
    // shoes would sink into the track bed on its way in).
    engine::Vector3 pullTargetOffset{0, -6, 0};
    VariableBool longMagnetSuction;

    // `holder` starts or stops holding the magnet on (the super shoes and the helmet pass themselves).
    void Activate(const void* holder);
    void Deactivate(const void* holder);
    // The glider helmet is on, or the super shoes are.
    bool ShouldBeActive() const;
    bool IsOn() const { return longMagnetSuction.Value(); }
    void CoinHit(engine::Collider& collider);
    int PullsRunning() const { return *pulls; }
    // Where a coin pulled now would end (the shoes plus pullTargetOffset).
    engine::Vector3 PullTarget() const;

    void Load(const nlohmann::json& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Connect();
    void FindRelay();
    void SetTrigger(bool on);

    engine::Ref<Character> character;
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    engine::Ref<Game> game;
    engine::Ref<engine::GameObject> meshSuperShoes;
    engine::EventHandle triggerHandle = 0;
    engine::EventHandle isInGameHandle = 0;
    engine::EventHandle suctionHandle = 0;
    std::shared_ptr<int> pulls = std::make_shared<int>(0);
    bool connected = false;
};
