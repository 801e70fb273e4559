/*
 * Keeps a tree of transforms and turns local position, rotation and scale into world values on
 * demand. Setters store a local value and mark the subtree dirty; localToWorldMatrix then rebuilds
 * the cached matrix, asking the parent for its own first. World setters convert into the parent's
 * space and go through the local setters. SetParent also tells the world about roots and the owner
 * about activity.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Direct children are compared before going deeper, so a direct child wins over a deeper object of
// the same name under an earlier sibling.
Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : _children)
        if (c->gameObject().name == name) return c;
    for (Transform* c : _children)
        if (Transform* f = c->Find(name)) return f;
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Walking up from the new parent meets this transform if the parent lies below it; such a loop
    // would make the upward recursions endless.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("Transform.SetParent: an object cannot become its own descendant");
            return;
        }
    // World values and activity are read before the move, as they depend on the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const bool wasActive = _owner->activeInHierarchy();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    _owner->world().NoteRoot(_owner, parent == nullptr);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    MarkDirty();
    _owner->PropagateActive(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == this) return int(i);
    return 0;
}

// A dirty transform has only dirty descendants, because cleaning a child cleans its ancestors
// first, so the walk can stop at one.
void Transform::MarkDirty() {
    if (_dirty) {
        ++_version;
        return;
    }
    _dirty = true;
    ++_version;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                        glm::scale(Matrix4(1), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

Vector3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPosition(const Vector3& worldPosition) {
    if (_parent) {
        // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0,
        // 0).
        SetLocalPosition(Vector3(glm::inverse(_parent->localToWorldMatrix()) * Vector4(worldPosition, 1)));
    } else {
        SetLocalPosition(worldPosition);
    }
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * worldRotation : worldRotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
