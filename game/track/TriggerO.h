#pragma once
// A prop that reacts as the runner comes near: its trigger volume (a child with an OnTriggerObject) is
// moved ahead of it by the distance the runner covers in `interval` seconds at the current speed, so
// the reaction starts that long before the runner arrives, whatever the speed.
#include <string>

#include "game/track/BaseO.h"

namespace engine {
class Animation;
class Collider;
class ParticleSystem;
}  // namespace engine
class OnTriggerObject;

class TriggerO : public BaseO {
    ENGINE_COMPONENT(TriggerO, BaseO)
public:
    engine::Ref<OnTriggerObject> onTrigger;
    engine::Ref<engine::Animation> anim;
    std::string idleClip;
    float interval = 1;
    engine::Ref<engine::ParticleSystem> triggerParticle;

    void OnActivate() override;
    void OnDeactivate() override;
    virtual void TriggerOnEnter(engine::Collider& collider) {}

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _triggerName, _particleName;
};
