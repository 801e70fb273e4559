#pragma once
// Base of every behaviour on a GameObject. The scene calls the lifecycle hooks: Awake when the
// object first becomes active (or earlier, switched off, for content the game wakes ahead with
// World::WakeAhead), OnEnable/OnDisable as it is switched, Start before the first Update,
// Update and LateUpdate once a frame while enabled and active, OnDestroy before it goes away.
// Components register their type name so authored JSON can create them and load their fields.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeId.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    static TypeId StaticType() { return TypeIdOf<Component>(); }
    virtual bool IsTypeOf(TypeId t) const { return t == StaticType(); }
    virtual const char* TypeName() const { return "Component"; }

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;

    // Behaviour enable flag (Unity-style); a disabled component gets no Update and no OnEnable.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Authored fields from the template's JSON object for this component.
    virtual void Load(const nlohmann::json& data) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only tell the frame loop that this type has no per-frame work, so it stops
    // visiting the component (an override must not call them).
    virtual void Update() { _wantsUpdate = false; }
    virtual void LateUpdate() { _wantsLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Background sequences owned by this component: stepped by the frame loop, honouring their waits,
    // and stopped when the component is destroyed. The first step runs at once.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    template <typename T>
    T* GetComponent() const;

protected:
    // Components that never use Update / LateUpdate say so (engine data components do, and the base
    // hooks clear them on their first call), so the frame loop does not visit them.
    bool _wantsUpdate = true;
    bool _wantsLateUpdate = true;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _dead = false;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
};

}  // namespace engine
