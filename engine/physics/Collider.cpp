/*
 * Gives each collider a cached world-space box and keeps its registration with the world's physics
 * in step with its enabled state. A query asks for bounds(), which calls the shape's ComputeBounds
 * only when something it depends on has changed; box, sphere and capsule all reduce to a local
 * size passed to BoxBounds.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

const Bounds& Collider::bounds() const {
    const unsigned v = transform().version();
    const Vector4 key = ShapeKey();
    // The returned reference is to this cache, so a later call can change the box it refers to;
    // copy it to keep the old one.
    if (v != _boundsVersion || center != _boundsCenter || key != _boundsShape) {
        _bounds = ComputeBounds();
        _boundsVersion = v;
        _boundsCenter = center;
        _boundsShape = key;
    }
    return _bounds;
}

bool Collider::IsLive() const {
    return enabled() && gameObject().activeInHierarchy() && !gameObject().pendingDestroy();
}

const std::string& Collider::tag() const { return gameObject().tag; }

int Collider::layer() const { return gameObject().layer; }

void Collider::Load(const nlohmann::json& d) {
    JsonRead(d, "isTrigger", isTrigger);
    JsonRead(d, "center", center);
}

void Collider::OnEnable() { world().physics.Register(this); }

void Collider::OnDisable() { world().physics.Unregister(this); }

// Harmless after OnDisable: a second Unregister finds no entry and no contacts.
void Collider::OnDestroy() { world().physics.Unregister(this); }

Bounds Collider::BoxBounds(const Vector3& c, const Vector3& s) const {
    const Matrix4& m = transform().localToWorldMatrix();
    const Vector3 h = s * 0.5f;
    // Starts inside out, so the first corner sets both min and max.
    Bounds b{Vector3(std::numeric_limits<float>::max()), Vector3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 is +x, -y, +z. All eight corners are
        // needed because rotation can make any of them the extreme one.
        Vector3 corner(c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                       c.z + ((i & 4) ? h.z : -h.z));
        Vector3 w(m * Vector4(corner, 1));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

void BoxCollider::Load(const nlohmann::json& d) {
    Collider::Load(d);
    JsonRead(d, "size", size);
}

void SphereCollider::Load(const nlohmann::json& d) {
    Collider::Load(d);
    JsonRead(d, "radius", radius);
}

Bounds CapsuleCollider::ComputeBounds() const {
    Vector3 s(radius * 2);
    // A height below the diameter counts as the diameter. Radius 0.5, height 2 and direction 1
    // give the size (1, 2, 1).
    s[std::clamp(direction, 0, 2)] = std::max(height, radius * 2);
    return BoxBounds(center, s);
}

void CapsuleCollider::Load(const nlohmann::json& d) {
    Collider::Load(d);
    JsonRead(d, "radius", radius);
    JsonRead(d, "height", height);
    JsonRead(d, "direction", direction);
}

void Rigidbody::Load(const nlohmann::json& d) { JsonRead(d, "isKinematic", isKinematic); }

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);
ENGINE_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
