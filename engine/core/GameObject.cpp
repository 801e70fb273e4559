/*
 * Runs the component hooks Awake, OnEnable and OnDisable as objects and components are switched on
 * and off. The flags _awoken and _enabledCalled record which hooks have run and are set before the
 * hook is called, so a hook that switches things itself does not cause a second call. SetActive
 * compares activity along the parent chain before and after its change, and only a real difference
 * reaches the subtree. While the world is building, SetActive, Attach and SetEnabled change state
 * without running hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), _world(&world), _transform(*this) {}

GameObject::~GameObject() { MarkDead(); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // PropagateActive stops there.
    const bool was = activeInHierarchy();
    _activeSelf = active;
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive || _world->building()) return;
    // This object (whose own flag may just have gone off), then the descendants whose own flag lets
    // the change through.
    const auto apply = [now](GameObject& g) {
        if (now)
            g.ActivateComponents();
        else
            g.DeactivateComponents();
        return true;
    };
    apply(*this);
    // A child whose own flag is off is skipped with its whole branch, since that branch was
    // inactive before and stays so.
    for (Transform* child : _transform.children()) child->gameObject().VisitSubtree(false, apply);
}

void GameObject::ActivateComponents() {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // The raw pointer survives a hook that grows _components, because only the unique_ptrs
        // move.
        Component* c = _components[i].get();
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
            if (!_activeSelf || !activeInHierarchy()) return;  // Awake switched us off
        }
        if (c->_enabled && !c->_enabledCalled) {
            c->_enabledCalled = true;
            c->OnEnable();
            _world->QueueStart(c);
        }
    }
}

void GameObject::WakeComponents() {
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_awoken || c->_dead) continue;
        c->_awoken = true;
        c->Awake();
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
        // Also reached by components whose OnEnable never ran, as they may still own sequences.
        _world->sequences.StopAll(*c);  // sequences end with their object's activity
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _world->RegisterComponent(&c);
    if (!_world->building() && activeInHierarchy()) {
        c._awoken = true;
        c.Awake();
        // Awake may have disabled the component, switched the object off or already caused
        // OnEnable, so all three are read again.
        if (c._enabled && activeInHierarchy() && !c._enabledCalled) {
            c._enabledCalled = true;
            c.OnEnable();
            _world->QueueStart(&c);
        }
    }
    return c;
}

Transform& Component::transform() const { return _gameObject->transform(); }

World& Component::world() const { return _gameObject->world(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (on == _enabled) return;
    _enabled = on;
    // On an inactive object only the flag changes; ActivateComponents reads it when the object
    // comes on.
    if (_gameObject->world().building() || !_gameObject->activeInHierarchy()) return;
    if (on) {
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        if (!_enabledCalled) {
            _enabledCalled = true;
            OnEnable();
            _gameObject->world().QueueStart(this);
        }
    } else if (_enabledCalled) {
        // Sequences are not stopped here, unlike in DeactivateComponents.
        _enabledCalled = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return world().sequences.Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { world().sequences.Stop(handle); }

void Component::StopAllSequences() { world().sequences.StopAll(*this); }

}  // namespace engine
