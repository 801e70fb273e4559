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
class Transform;
}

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
    // A collider's shape (size, radius, centre) changed while its transform did not: refile it.
    void ShapeChanged(Collider* c);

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

    std::size_t colliderCount() const { return _entries.size(); }
    std::size_t contactCount() const { return _contacts.size(); }

private:
    // Broad phase: colliders in a ring of buckets along z (64 units each), kept up to date lazily:
    // before a query each registered collider whose bounds changed since the last look moves to its
    // new buckets. Parked colliders (far below the track) sit in no bucket; very long ones are always
    // tested. Nothing is allocated once the buckets have grown to their working size.
    struct Entry {
        Collider* c;
        const Transform* t = nullptr;
        int c0 = 0, c1 = -1;  // bucket range (unwrapped), empty when parked
        bool wide = false;
        bool mover = false;    // looked at every time (its shape changes: the roll squeeze)
        unsigned version = 0;  // transform version when last bucketed
        int freshLooks = 2;    // looked at in full for its first refreshes (shapes set after adding)
    };
    void RefreshGrid() const;
    void Unbucket(Entry& e) const;
    void Bucket(Entry& e) const;
    void GrowCells(std::size_t capacity) const;
    template <typename F>
    void Query(const Bounds& box, F&& visit) const;

    mutable std::vector<Entry> _entries;
    mutable std::vector<std::vector<Collider*>> _cells;
    mutable std::vector<Collider*> _wide;
    mutable std::size_t _cellCapacity = 0;  // what every bucket has room for
    // Room from the start for the densest 64 units of the laid track, coin lines included (about 40
    // colliders today), so a run does not grow every bucket at once when it first meets them.
    static constexpr std::size_t kFirstCellCapacity = 64;
    mutable unsigned _stamp = 0;
    mutable bool _gridValid = false;
    static constexpr float kCellSize = 64.f;
    static constexpr int kCellCount = 256;  // a ring: 16,384 units, far more than the laid track
    static constexpr int kWideCells = 24;

    struct Contact {
        Collider* a;  // moving one
        Collider* b;
        Ref<Collider> aRef, bRef;
        bool seen;
    };
    void DeliverEnter(Collider& a, Collider& b);
    void DeliverExit(Collider* a, Collider* b);
    std::vector<Collider*> _movers;
    std::vector<Contact> _contacts;
    std::vector<Collider*> _scratch;
    std::vector<Ref<Collider>> _moverRefs, _found;
    std::array<std::string, 32> _layerNames;
    std::array<unsigned, 32> _ignore{};
    bool _stepping = false;
};

}  // namespace engine
