#pragma once
// The physics of a world: the collider registry, trigger contacts (enter / exit, exit also when a
// collider is disabled, deactivated, destroyed or moved away), solid queries for the character
// mover, and a downward ray cast. Layers are numbers 0..31 with names set by the game.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    float distance = 0;
};

class Physics {
public:
    Physics();

    void Register(Collider* c);
    void Unregister(Collider* c);
    // Computes contacts of moving colliders (those with a Rigidbody or CharacterController) and
    // delivers enter/exit to the components of both objects.
    void Step();
    // Exit events for every contact of a collider that stops being live.
    void ReleaseContacts(Collider* c);

    // Casts a ray straight down from origin; hits solid colliders (and triggers when asked) whose
    // layer is in the mask. Returns the nearest hit.
    bool RaycastDown(const Vector3& origin, float maxDistance, RaycastHit& hit, unsigned layerMask = ~0u,
                     bool hitTriggers = false) const;
    // Solid, live colliders overlapping a box (the character mover's query).
    void OverlapSolids(const Bounds& box, const Collider* ignore, std::vector<Collider*>& out) const;
    void OverlapAll(const Bounds& box, std::vector<Collider*>& out, bool includeTriggers = true) const;

    // Layer names (both directions). Unknown names give -1.
    void SetLayerName(int layer, const std::string& name);
    int NameToLayer(const std::string& name) const;
    const std::string& LayerToName(int layer) const;
    unsigned LayerMask(std::initializer_list<const char*> names) const;

    // Layers that never collide with each other for solids (the character passes such objects).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool LayersCollide(int a, int b) const { return !((_ignore[a] >> b) & 1u); }

    std::size_t colliderCount() const { return _colliders.size(); }
    std::size_t contactCount() const { return _contacts.size(); }

private:
    struct Contact {
        Collider* a;  // moving one
        Collider* b;
        Ref<Collider> aRef, bRef;
        bool seen;
    };
    void DeliverEnter(Collider& a, Collider& b);
    void DeliverExit(Collider* a, Collider* b);
    std::vector<Collider*> _colliders;
    std::vector<Collider*> _movers;
    std::vector<Contact> _contacts;
    std::vector<Collider*> _scratch;
    std::array<std::string, 32> _layerNames;
    std::array<unsigned, 32> _ignore{};
    bool _stepping = false;
};

}  // namespace engine
