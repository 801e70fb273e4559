#pragma once
// A capsule character mover: Move(delta) slides the capsule through the solid colliders (triggers are
// passed through) one axis at a time, climbing steps up to stepOffset, and reports whether it stands
// on ground. It is itself a moving collider for trigger contacts.
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController, Collider)
public:
    enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

    // The scratch lists of a move start with room for a crowded spot, so moving never allocates.
    CharacterController() {
        for (auto* list : {&_hits, &_inside, &_above}) list->reserve(32);
    }

    float radius = 0.4f;
    float height = 2.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.01f;
    bool detectCollisions = true;  // false: moves freely and is skipped for contacts

    // Moves by a world-space delta, returns the collision flags of this move.
    int Move(const Vector3& delta);
    bool isGrounded() const { return _grounded; }
    int collisionFlags() const { return _flags; }
    Vector3 velocity() const { return _velocity; }
    Bounds ComputeBounds() const override;
    Vector4 ShapeKey() const override { return Vector4(radius, height, 0, 0); }
    void Load(const nlohmann::json& data) override;

private:
    bool _grounded = false;
    int _flags = 0;
    Vector3 _velocity{0};
    std::vector<Collider*> _hits, _inside, _above;
};

}  // namespace engine
