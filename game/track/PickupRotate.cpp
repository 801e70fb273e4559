/*
 * Computes a pickup's angle afresh from the clock and its z, with no stored angle. The
 * TrackObject's activation records z and enables the component; OnEnable and OnDisable then enter
 * it in the CoinPool's rotating list and take it out.
 */
#include "game/track/PickupRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/track/CoinPool.h"
#include "game/track/TrackObject.h"

ENGINE_REGISTER_COMPONENT(PickupRotate);

void PickupRotate::Load(const nlohmann::json& data) {
    engine::JsonRead(data, "target", _targetName);
    engine::JsonRead(data, "speed", speed);
    engine::JsonRead(data, "rotatePhase", rotatePhase);
}

void PickupRotate::Awake() {
    engine::GameObject* t = _targetName.empty() ? &gameObject() : gameObject().FindChild(_targetName);
    // A named child that cannot be found falls back to this object, so the pickup still turns.
    target = t ? t : &gameObject();
    if (TrackObject* track = gameObject().GetComponent<TrackObject>()) {
        _trackObject = track;
        _onActivate = track->OnActivate.Add([this] { OnActivate(); });
    }
    SetEnabled(false);
}

void PickupRotate::OnDestroy() {
    if (TrackObject* track = _trackObject.get()) track->OnActivate.Remove(_onActivate);
}

void PickupRotate::OnActivate() {
    z = transform().position().z;
    SetEnabled(true);
    // Already enabled (laid again while still listed): make sure the pool lists it.
    if (isActiveAndEnabled())
        if (CoinPool* pool = CoinPool::Instance()) pool->JoinRotating(*this);
}

void PickupRotate::OnEnable() {
    if (CoinPool* pool = CoinPool::Instance()) pool->JoinRotating(*this);
}

void PickupRotate::OnDisable() {
    if (CoinPool* pool = CoinPool::Instance()) pool->LeaveRotating(*this);
}

void PickupRotate::Rotate() {
    engine::GameObject* t = target.get();
    if (!t) return;
    // At time 2 with speed 180, z 100 and phase 0.9 the angle is 360 + 90 = 450 degrees, a quarter
    // turn. Pickups 10 units apart differ by 9 degrees.
    const float angle = engine::Time::time() * speed + z * rotatePhase;
    t->transform().SetLocalEulerAngles({0.f, angle, 0.f});
}
