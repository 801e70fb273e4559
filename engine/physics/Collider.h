#pragma once
// Colliders: box, sphere and capsule, trigger or solid, with an enable flag. Tag and layer are the
// GameObject's. The physics reasons on world-space axis-aligned bounds, which is all this game needs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    Collider() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    bool isTrigger = false;
    Vector3 center{0};

    // World-space bounds (scale, rotation and position applied), cached until the transform or the
    // shape changes.
    const Bounds& bounds() const;
    // A collider that the physics considers: enabled, on an active object.
    bool IsLive() const;
    const std::string& tag() const;
    int layer() const;

    void Load(const nlohmann::json& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual Bounds ComputeBounds() const = 0;
    // The shape's own numbers (beyond center), to notice authored changes.
    virtual Vector4 ShapeKey() const = 0;
    Bounds BoxBounds(const Vector3& localCenter, const Vector3& localSize) const;

private:
    friend class Physics;
    mutable unsigned _queryStamp = 0;
    mutable Bounds _bounds;
    mutable unsigned _boundsVersion = 0;
    mutable Vector3 _boundsCenter{0};
    mutable Vector4 _boundsShape{0};
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    Vector3 size{1};
    Bounds ComputeBounds() const override { return BoxBounds(center, size); }
    Vector4 ShapeKey() const override { return Vector4(size, 0); }
    void Load(const nlohmann::json& data) override;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    float radius = 0.5f;
    Bounds ComputeBounds() const override { return BoxBounds(center, Vector3(radius * 2)); }
    Vector4 ShapeKey() const override { return Vector4(radius, 0, 0, 0); }
    void Load(const nlohmann::json& data) override;
};

// Capsule along an axis (0 = x, 1 = y, 2 = z); height includes the two caps.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;
    Bounds ComputeBounds() const override;
    Vector4 ShapeKey() const override { return Vector4(radius, height, float(direction), 0); }
    void Load(const nlohmann::json& data) override;
};

// Marks an object whose colliders move by themselves (the character, the guard, a magnet volume):
// contacts are sought between moving colliders and everything else.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    bool isKinematic = true;
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine
