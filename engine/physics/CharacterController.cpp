#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

Bounds CharacterController::ComputeBounds() const {
    const Vector3 s = transform().lossyScale();
    const Vector3 c = transform().position() + center * s;
    const float r = radius * std::max(s.x, s.z);
    const float h = std::max(height * s.y, 2 * r);
    return Bounds::FromCenterSize(c, Vector3(2 * r, h, 2 * r));
}

void CharacterController::Load(const nlohmann::json& d) {
    Collider::Load(d);
    JsonRead(d, "radius", radius);
    JsonRead(d, "height", height);
    JsonRead(d, "stepOffset", stepOffset);
    JsonRead(d, "skinWidth", skinWidth);
}

int CharacterController::Move(const Vector3& delta) {
    _flags = None;
    if (!IsLive() || !IsFinite(delta)) return _flags;
    Physics& physics = world().physics;
    Bounds box = bounds();
    const Vector3 start = box.center();
    // Scratch lists kept from move to move, so moving allocates nothing once they have grown.
    std::vector<Collider*>& hits = _hits;

    // Solids overlapping the box before the move are not obstacles: the mover may leave them.
    std::vector<Collider*>& inside = _inside;
    inside.clear();
    physics.OverlapSolids(box, this, inside);
    // A solid only blocks the axis being moved: faces merely touching on the other axes (the floor
    // under a sideways step, a wall beside a fall) are not in the way, whatever the rounding.
    int movingAxis = 1;
    auto blocking = [&](const Bounds& moved, std::vector<Collider*>& out) {
        Bounds b = moved;
        for (int a = 0; a < 3; ++a) {
            if (a == movingAxis) continue;
            const float e = std::min(skinWidth, (b.max[a] - b.min[a]) * 0.25f);
            b.min[a] += e;
            b.max[a] -= e;
        }
        out.clear();
        physics.OverlapSolids(b, this, out);
        std::erase_if(out, [&](Collider* c) {
            return std::find(inside.begin(), inside.end(), c) != inside.end() ||
                   !physics.LayersCollide(layer(), c->layer());
        });
    };

    // Vertical first, so standing and landing are settled before sliding.
    bool grounded = false;
    if (delta.y != 0) {
        Bounds moved{box.min + Vector3(0, delta.y, 0), box.max + Vector3(0, delta.y, 0)};
        blocking(moved, hits);
        float dy = delta.y;
        for (Collider* c : hits) {
            const Bounds o = c->bounds();
            if (delta.y < 0) {
                dy = std::max(dy, o.max.y - box.min.y + skinWidth * 0.5f);
                grounded = true;
            } else {
                dy = std::min(dy, o.min.y - box.max.y - skinWidth * 0.5f);
                _flags |= Above;
            }
        }
        if (delta.y < 0 && dy > 0) dy = 0;
        if (delta.y > 0 && dy < 0) dy = 0;
        box.min.y += dy;
        box.max.y += dy;
    }
    for (int axis : {0, 2}) {
        const float d = delta[axis];
        if (d == 0) continue;
        movingAxis = axis;
        Bounds moved = box;
        moved.min[axis] += d;
        moved.max[axis] += d;
        blocking(moved, hits);
        if (hits.empty()) {
            box = moved;
            continue;
        }
        // Step up onto anything low enough, if there is room above it.
        float top = -std::numeric_limits<float>::max();
        for (Collider* c : hits) top = std::max(top, c->bounds().max.y);
        const float rise = top - box.min.y + skinWidth * 0.5f;
        if (rise > 0 && rise <= stepOffset) {
            Bounds raised = moved;
            raised.min.y += rise;
            raised.max.y += rise;
            std::vector<Collider*>& above = _above;
            movingAxis = 1;
            blocking(raised, above);
            movingAxis = axis;
            if (above.empty()) {
                box = raised;
                grounded = true;
                continue;
            }
        }
        float allowed = d;
        for (Collider* c : hits) {
            const Bounds o = c->bounds();
            if (d > 0)
                allowed = std::min(allowed, o.min[axis] - box.max[axis] - skinWidth * 0.5f);
            else
                allowed = std::max(allowed, o.max[axis] - box.min[axis] + skinWidth * 0.5f);
        }
        if ((d > 0 && allowed < 0) || (d < 0 && allowed > 0)) allowed = 0;
        box.min[axis] += allowed;
        box.max[axis] += allowed;
        _flags |= Sides;
    }
    movingAxis = 1;
    if (!grounded && delta.y <= 0) {
        // Resting on something within the skin counts as grounded.
        Bounds probe{box.min - Vector3(0, skinWidth, 0), Vector3(box.max.x, box.min.y, box.max.z)};
        blocking(probe, hits);
        grounded = !hits.empty();
    }
    if (grounded) _flags |= Below;
    _grounded = grounded;
    const Vector3 moved = box.center() - start;
    const float dt = world().clock.deltaTime;
    _velocity = dt > 0 ? moved / dt : Vector3(0);
    transform().SetPosition(transform().position() + moved);
    return _flags;
}

ENGINE_REGISTER_COMPONENT(CharacterController);

}  // namespace engine
