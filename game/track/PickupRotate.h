#pragma once
// Spins a pickup about the up axis while it is in play. Neighbouring pickups turn out of phase (the
// phase follows their z). The pool turns every enabled one from a single list and switches off those
// the character has passed by 50 units.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class TrackObject;

class PickupRotate : public engine::Component {
    ENGINE_COMPONENT(PickupRotate, engine::Component)
public:
    engine::Ref<engine::GameObject> target;  // the spun object (this one unless a child is named)
    float speed = 180;                       // degrees per second
    float rotatePhase = 0.9f;
    float z = 0;  // world z captured on activation

    void Rotate();
    void OnActivate();

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string _targetName;
    engine::Ref<TrackObject> _trackObject;
    engine::EventHandle _onActivate = 0;
};
