/*
 * Finds overlapping colliders and turns changes in those overlaps into trigger enter and exit
 * calls. Colliders are sorted by their z range into a ring of buckets, with long ones in a
 * separate list, and the first query after the grid is marked stale puts moved ones in their new
 * buckets. Step queries around each mover, matches the pairs against the contacts it remembers,
 * announces new ones and then ends those it did not see again. The ray and overlap queries go
 * through the same Query, so they share its grid and its visit stamp.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// Register asks this once and keeps the answer in the entry.
bool IsMover(Collider* c) {
    return c->IsTypeOf(CharacterController::StaticType()) ||
           c->gameObject().GetComponentInParent<Rigidbody>();
}
// Climbs from each collider to the nearest transform with a Rigidbody, or to the root if there is
// none, and compares where the two climbs end.
bool SameBody(const Collider* a, const Collider* b) {
    // Two colliders of one moving body (the character and its own trigger) never touch.
    const Transform* ra = &a->transform();
    while (ra->parent() && !ra->gameObject().GetComponent<Rigidbody>()) ra = ra->parent();
    const Transform* rb = &b->transform();
    while (rb->parent() && !rb->gameObject().GetComponent<Rigidbody>()) rb = rb->parent();
    return ra == rb;
}
}  // namespace

Physics::Physics() {
    _layerNames[0] = "Default";
    _layerNames[1] = "TransparentFX";
    _layerNames[2] = "Ignore Raycast";
    _layerNames[4] = "Water";
    _layerNames[5] = "UI";
    // Room for the touches of a busy stretch (a magnet's field over a line of coins is the most), so
    // a step does not grow these lists in play.
    constexpr std::size_t kContactsAhead = 128;
    _contacts.reserve(kContactsAhead);
    _scratch.reserve(kContactsAhead);
    _found.reserve(kContactsAhead);
    // And for the colliders of a full stretch of track with its coins.
    constexpr std::size_t kCollidersAhead = 2048;
    _entries.reserve(kCollidersAhead);
    _wide.reserve(64);    // the long volumes (a magnet's field) that no bucket holds
    _movers.reserve(16);  // the runner's colliders, switched on and off with its power-ups
}

void Physics::Register(Collider* c) {
    for (const Entry& e : _entries)
        if (e.c == c) return;
    _entries.push_back({c});
    Entry& e = _entries.back();
    e.t = &c->transform();
    e.mover = IsMover(c);
    e.version = c->transform().version();
    // Bucketed at once, so a query finds it even while the grid still counts as valid.
    Bucket(e);
    if (e.mover) {
        _movers.push_back(c);
        _moverRefs.reserve(_movers.capacity());  // the step's snapshot of them grows here, not in a step
    }
}

void Physics::Unregister(Collider* c) {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].c == c) {
            // Must come before the entry is overwritten, since the entry holds the bucket range to
            // clear.
            Unbucket(_entries[i]);
            _entries[i] = _entries.back();
            _entries.pop_back();
            break;
        }
    std::erase(_movers, c);
    // Exit handlers run inside this call, when the collider is already out of the entries and the
    // movers.
    ReleaseContacts(c);
}

void Physics::ShapeChanged(Collider* c) {
    // A shape can change without a new transform version, so the entry is marked for at least one
    // more look at the next refresh.
    for (Entry& e : _entries)
        if (e.c == c) e.freshLooks = std::max(e.freshLooks, 1);
    _gridValid = false;
}

void Physics::Unbucket(Entry& e) const {
    if (e.wide) {
        std::erase(_wide, e.c);
    } else {
        // Relies on c0 and c1 being the range used when the entry was bucketed. A parked entry has
        // 0 and -1, so the loop does nothing.
        for (int k = e.c0; k <= e.c1; ++k) {
            // The remainder of a negative number is negative in C++, so the count is added and the
            // remainder taken again: cell -1 lands in the last bucket.
            auto& cell = _cells[std::size_t(((k % kCellCount) + kCellCount) % kCellCount)];
            for (std::size_t i = 0; i < cell.size(); ++i)
                if (cell[i] == e.c) {
                    cell[i] = cell.back();
                    cell.pop_back();
                    break;
                }
        }
    }
    e.c0 = 0;
    e.c1 = -1;
    e.wide = false;
}

void Physics::Bucket(Entry& e) const {
    if (_cells.empty()) {
        _cells.resize(kCellCount);
        GrowCells(kFirstCellCapacity);
    }
    const Bounds& b = e.c->bounds();
    if (b.max.y < -500.f) return;  // parked: in no bucket
    // Floor, not a plain cast: -0.3 must go to cell -1, while a cast would put it in cell 0 along
    // with +0.3.
    const int c0 = int(std::floor(b.min.z / kCellSize)), c1 = int(std::floor(b.max.z / kCellSize));
    if (c1 - c0 >= kWideCells) {
        e.wide = true;
        _wide.push_back(e.c);
        return;
    }
    e.c0 = c0;
    e.c1 = c1;
    for (int k = c0; k <= c1; ++k) {
        auto& cell = _cells[std::size_t(((k % kCellCount) + kCellCount) % kCellCount)];
        // The reference to this bucket stays good, as GrowCells enlarges the buckets but not the
        // list of them.
        if (cell.size() == cell.capacity()) GrowCells(2 * cell.capacity());
        cell.push_back(e.c);
    }
}

void Physics::GrowCells(std::size_t capacity) const {
    // Every bucket grows to the fullest one's size: the track moves on into buckets not used yet,
    // and once the densest stretch of the content has been seen no bucket needs to allocate again.
    _cellCapacity = std::max(_cellCapacity, capacity);
    for (auto& cell : _cells) cell.reserve(_cellCapacity);
}

void Physics::RefreshGrid() const {
    if (_gridValid) return;
    for (Entry& e : _entries) {
        const unsigned v = e.t->version();
        // Entries that stand still cost only a version check; movers are looked at on every
        // refresh.
        if (v == e.version && !e.mover && e.freshLooks == 0) continue;
        if (e.freshLooks > 0) --e.freshLooks;
        e.version = v;
        const Bounds& b = e.c->bounds();
        const bool parked = b.max.y < -500.f;
        int c0 = 0, c1 = -1;
        bool wide = false;
        if (!parked) {
            c0 = int(std::floor(b.min.z / kCellSize));
            c1 = int(std::floor(b.max.z / kCellSize));
            wide = c1 - c0 >= kWideCells;
            // Wide and parked entries both use the empty range 0 to -1, which is what Unbucket
            // leaves, so the comparison below works for them too.
            if (wide) c0 = 0, c1 = -1;
        }
        if (wide == e.wide && c0 == e.c0 && c1 == e.c1) continue;
        Unbucket(e);
        Bucket(e);
    }
    _gridValid = true;
}

// Calls visit once for each collider whose bounds meet the box. The visitor must not start another
// query: that would advance the shared stamp, and colliders already visited could come up again.
template <typename F>
void Physics::Query(const Bounds& box, F&& visit) const {
    RefreshGrid();
    ++_stamp;
    auto test = [&](Collider* c) {
        // A collider spanning several cells is in several buckets; the stamp lets only the first
        // meeting through.
        if (c->_queryStamp == _stamp) return;
        c->_queryStamp = _stamp;
        if (box.Intersects(c->bounds())) visit(c);
    };
    for (std::size_t i = 0; i < _wide.size(); ++i) test(_wide[i]);
    if (_cells.empty()) return;
    const int c0 = int(std::floor(box.min.z / kCellSize));
    // More cells than there are buckets would only go round the ring again.
    const int c1 = std::min(int(std::floor(box.max.z / kCellSize)), c0 + kCellCount - 1);
    for (int k = c0; k <= c1; ++k) {
        const auto& cell = _cells[std::size_t(((k % kCellCount) + kCellCount) % kCellCount)];
        for (std::size_t i = 0; i < cell.size(); ++i) test(cell[i]);
    }
}

void Physics::ReleaseContacts(Collider* c) {
    // Exit now for contacts of a collider that stops being live; the other side is told too.
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        // Copied and erased before the handlers run, so a handler that unregisters the same
        // collider does not cause a second exit for this contact.
        Contact k = _contacts[i];
        if (k.a != c && k.b != c) continue;
        _contacts.erase(_contacts.begin() + i);
        --i;
        DeliverExit(k.aRef.get(), k.bRef.get());
    }
}

void Physics::DeliverEnter(Collider& a, Collider& b) {
    // Index loops: a handler may add components; both objects hear of the contact.
    GameObject& ga = a.gameObject();
    for (std::size_t i = 0; i < ga.components().size(); ++i) {
        Component* comp = ga.components()[i].get();
        comp->OnTriggerEnter(b);
        if (a.IsDestroyed() || b.IsDestroyed()) return;
    }
    GameObject& gb = b.gameObject();
    for (std::size_t i = 0; i < gb.components().size(); ++i) {
        Component* comp = gb.components()[i].get();
        comp->OnTriggerEnter(a);
        if (a.IsDestroyed() || b.IsDestroyed()) return;
    }
}

void Physics::DeliverExit(Collider* a, Collider* b) {
    // With either side already gone, nobody is told.
    if (!a || !b) return;
    Ref<Collider> ra(a), rb(b);
    GameObject& ga = a->gameObject();
    for (std::size_t i = 0; i < ga.components().size() && ra && rb; ++i)
        ga.components()[i]->OnTriggerExit(*b);
    if (!ra || !rb) return;
    GameObject& gb = b->gameObject();
    for (std::size_t i = 0; i < gb.components().size() && ra && rb; ++i)
        gb.components()[i]->OnTriggerExit(*a);
}

void Physics::Step() {
    // A handler that calls Step gets an immediate return, which keeps the working lists below
    // intact.
    if (_stepping) return;
    _stepping = true;
    for (auto& k : _contacts) k.seen = false;
    // Snapshot: handlers may register colliders (a laid piece) or move things.
    // Working lists are members, so a step allocates nothing once they have grown.
    _moverRefs.assign(_movers.begin(), _movers.end());
    const std::size_t moverCount = _moverRefs.size();
    auto& moverRefs = _moverRefs;
    for (std::size_t mi = 0; mi < moverCount; ++mi) {
        Collider* m = moverRefs[mi].get();
        // A mover passed over here leaves its contacts unseen, so they end in the last loop,
        // unless the other side is a mover too and finds the pair on its own turn.
        if (!m || !m->IsLive()) continue;
        if (m->IsTypeOf(CharacterController::StaticType()) &&
            !static_cast<CharacterController*>(m)->detectCollisions)
            continue;
        const Bounds mb = m->bounds();
        _scratch.clear();
        Query(mb, [&](Collider* c) {
            if (c == m || !c->IsLive()) return;
            // At least one side must be a trigger; two solids make no contact here.
            if (!m->isTrigger && !c->isTrigger) return;
            _scratch.push_back(c);
        });
        // The query is finished and its hits are held as Refs before any handler runs, so handlers
        // may query again or destroy colliders further down the list.
        _found.assign(_scratch.begin(), _scratch.end());
        for (std::size_t fi = 0; fi < _found.size(); ++fi) {
            Ref<Collider>& fr = _found[fi];
            Collider* c = fr.get();
            // Read again on each round, since the previous handler may have destroyed the mover.
            m = moverRefs[mi].get();
            if (!c || !m) continue;
            if (SameBody(m, c)) continue;
            const bool cMover = std::find(_movers.begin(), _movers.end(), c) != _movers.end();
            Collider* a = m;
            Collider* b = c;
            if (cMover && b < a) std::swap(a, b);  // one contact per pair of movers
            bool known = false;
            for (auto& k : _contacts)
                if (k.a == a && k.b == b) {
                    k.seen = true;
                    known = true;
                    break;
                }
            if (known) continue;
            // Recorded before the handlers hear of it, so if one of them unregisters a collider,
            // ReleaseContacts finds the contact and sends the exit.
            _contacts.push_back({a, b, Ref<Collider>(a), Ref<Collider>(b), true});
            DeliverEnter(*a, *b);
        }
    }
    // Contacts not seen this step have ended (moved apart, disabled, parked or destroyed).
    for (std::size_t i = 0; i < _contacts.size(); ++i) {
        if (_contacts[i].seen && _contacts[i].aRef && _contacts[i].bRef) continue;
        Contact k = _contacts[i];
        _contacts.erase(_contacts.begin() + i);
        --i;
        DeliverExit(k.aRef.get(), k.bRef.get());
    }
    _stepping = false;
    _gridValid = false;  // things move between steps: rebucket at the next query
}

bool Physics::RaycastDown(const Vector3& origin, float maxDistance, RaycastHit& hit, unsigned layerMask,
                          bool hitTriggers) const {
    bool any = false;
    const Bounds ray{Vector3(origin.x, origin.y - maxDistance, origin.z), origin};
    // Widened slightly, so rounding does not lose a box that the line just touches; the exact
    // tests follow in the visitor.
    Query(Bounds{ray.min - Vector3(1e-4f), ray.max + Vector3(1e-4f)}, [&](Collider* c) {
        if (!c->IsLive() || (c->isTrigger && !hitTriggers)) return;
        if (!((layerMask >> (c->layer() & 31)) & 1u)) return;
        if (c->IsTypeOf(CharacterController::StaticType())) return;
        const Bounds b = c->bounds();
        if (origin.x < b.min.x || origin.x > b.max.x || origin.z < b.min.z || origin.z > b.max.z) return;
        if (b.min.y > origin.y) return;
        // An origin inside the box counts as distance 0. From y = 5 above a top at y = 2 the
        // distance is 3 and the hit point lies at y = 2.
        const float dist = std::max(0.f, origin.y - b.max.y);
        if (dist > maxDistance) return;
        // The nearest top wins, and the first found wins a tie. The hit is left untouched when the
        // result is false.
        if (!any || dist < hit.distance) {
            hit.collider = c;
            hit.distance = dist;
            hit.point = Vector3(origin.x, origin.y - dist, origin.z);
            any = true;
        }
    });
    return any;
}

// Appends to the list without clearing it. Movers are left out even when solid, and layers are not
// looked at, so the caller filters those.
void Physics::OverlapSolids(const Bounds& box, const Collider* ignore, std::vector<Collider*>& out) const {
    Query(box, [&](Collider* c) {
        if (c == ignore || c->isTrigger || !c->IsLive()) return;
        if (std::find(_movers.begin(), _movers.end(), c) != _movers.end()) return;
        out.push_back(c);
    });
}

void Physics::OverlapAll(const Bounds& box, std::vector<Collider*>& out, bool includeTriggers) const {
    Query(box, [&](Collider* c) {
        if (!c->IsLive() || (c->isTrigger && !includeTriggers)) return;
        out.push_back(c);
    });
}

void Physics::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) _layerNames[layer] = name;
}

int Physics::NameToLayer(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && _layerNames[i] == name) return i;
    return -1;
}

const std::string& Physics::LayerToName(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    return (layer >= 0 && layer < 32) ? _layerNames[layer] : empty;
}

unsigned Physics::LayerMask(std::initializer_list<const char*> names) const {
    unsigned mask = 0;
    for (const char* n : names) {
        const int l = NameToLayer(n);
        // Unknown names add nothing. With the constructor's names, "Default" and "Water" set bits
        // 0 and 4, which makes 17.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both rows are written, so the answer is the same whichever layer is asked first. Step
        // does not consult this table, so trigger contacts ignore it.
        _ignore[a] |= 1u << b;
        _ignore[b] |= 1u << a;
    } else {
        _ignore[a] &= ~(1u << b);
        _ignore[b] &= ~(1u << a);
    }
}

}  // namespace engine
