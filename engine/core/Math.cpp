/*
 * Converts between Euler angles in degrees and quaternions, which GLM handles in radians.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion EulerDegrees(const Vector3& degrees) { return Quaternion(glm::radians(degrees)); }

Vector3 ToEulerDegrees(const Quaternion& q) { return glm::degrees(glm::eulerAngles(q)); }

}  // namespace engine
