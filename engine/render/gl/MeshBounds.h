#pragma once

#include "engine/core/Math.h"

namespace engine::gl {

// Every primitive mesh lies inside the unit cube around its origin, so a sphere about the model
// matrix's origin whose radius is half the summed lengths of its axes holds the whole mesh, however
// it is scaled, turned or sheared.
inline float BoundingRadius(const Matrix4& model) {
    return 0.5f *
           (glm::length(Vector3(model[0])) + glm::length(Vector3(model[1])) + glm::length(Vector3(model[2])));
}

// Whether every point of the mesh is at least `fogEnd` away from `eye`: the fog is complete over all
// of it, so it shows only the fog colour.
inline bool WhollyFogged(const Matrix4& model, const Vector3& eye, float fogEnd) {
    return glm::length(Vector3(model[3]) - eye) - BoundingRadius(model) >= fogEnd;
}

}  // namespace engine::gl
