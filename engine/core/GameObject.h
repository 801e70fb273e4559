#pragma once
// An object of the scene: name, tag, layer, active flag, a Transform, and the Components it holds.
// The World owns every GameObject; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    World& world() const { return *_world; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Adds an already constructed component (the template loader uses this).
    Component& Attach(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->IsTypeOf(T::StaticType())) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (c->IsTypeOf(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // This object and its subtree, depth first; inactive objects included when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](GameObject& g) {
            for (auto* c : g.GetComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    template <typename T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Visits this object and its descendants; the visitor returns false to stop.
    template <typename F>
    bool VisitSubtree(bool includeInactive, F&& visit) {
        if (!includeInactive && !_activeSelf) return true;
        if (!visit(*this)) return false;
        for (Transform* child : _transform.children())
            if (!child->gameObject().VisitSubtree(includeInactive, visit)) return false;
        return true;
    }
    GameObject* FindChild(const std::string& childName) {
        Transform* t = _transform.Find(childName);
        return t ? &t->gameObject() : nullptr;
    }

    bool pendingDestroy() const { return _pendingDestroy; }
    // Kept by the world when a new scene is loaded.
    bool dontDestroyOnLoad = false;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void PropagateActive(bool wasActive);
    void ActivateComponents();
    void WakeComponents();  // Awake for those not woken, active or not (World::WakeAhead)
    void DeactivateComponents();

    World* _world;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    Ref<GameObject> _keeper;     // set while put away at the end of the frame rather than destroyed
    bool _constructing = false;  // set while a template builds the object: hooks wait for the whole tree
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
