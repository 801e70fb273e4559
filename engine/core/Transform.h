#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with ordered children.
// World values are cached and recomputed only when this transform or an ancestor changed.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return int(_children.size()); }
    Transform* GetChild(int i) const { return (i >= 0 && i < childCount()) ? _children[i] : nullptr; }
    // Depth-first search by object name below this transform (not including itself).
    Transform* Find(const std::string& name) const;
    // Reparents; keeps world position when worldPositionStays, else keeps local values.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    // Makes room for `more` children beyond those held now, so parenting them later needs no heap.
    void ReserveChildren(std::size_t more) { _children.reserve(_children.size() + more); }

    const Vector3& localPosition() const { return _localPosition; }
    const Quaternion& localRotation() const { return _localRotation; }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    Vector3 localEulerAngles() const { return ToEulerDegrees(_localRotation); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

    const Matrix4& localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    // Incremented whenever the world matrix of this transform changes (physics caches by it).
    unsigned version() const { return _version; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    mutable Matrix4 _world{1};
    mutable bool _dirty = true;
    mutable unsigned _version = 1;
};

}  // namespace engine
