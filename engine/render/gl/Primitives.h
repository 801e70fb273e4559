#pragma once

#include <vector>

namespace engine::gl {

// The low-poly primitive shapes every object of the game is built from, as
// plain triangle lists (position, normal, uv). Every shape fills the unit box
// around its origin, so an object's scale is its size: the cylinder, cone and
// capsule stand along y, the quad lies in the x-y plane facing -z, and the
// wedge is a ramp rising towards +z.
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

// Same order as MeshRenderer::Mesh.
enum class PrimitiveShape { Box, Cylinder, Capsule, Sphere, Quad, Cone, Wedge };

std::vector<Vertex> MakePrimitive(PrimitiveShape shape, int segments = 16);

}  // namespace engine::gl
