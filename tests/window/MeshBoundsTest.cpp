// The bound the renderer trusts to cull by the view and to draw far meshes in the plain fog colour:
// it must hold every corner of every primitive shape, however the mesh is scaled, turned or sheared,
// or a mesh reaching back into the fog's reach would be drawn flat.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/MeshBounds.h"
#include "engine/render/gl/Primitives.h"

using namespace engine;
using namespace engine::gl;

namespace {

// clang-format off
struct Placement { const char* name; Vector3 position; Vector3 axis; float angle; Vector3 scale; Vector3 offset; };
const Placement kPlacements[] = {
    {"unit",            {0, 0, 400},    {0, 1, 0}, 0.0f, {1, 1, 1},       {0, 0, 0}},
    {"long building",   {30, 12, 420},  {0, 1, 0}, 0.3f, {16, 24, 100},   {0, 0, 0}},
    {"flat and tilted", {-20, 0, 405},  {1, 0, 1}, 1.1f, {70, 0.1f, 10},  {0, 0, 0}},
    {"off its origin",  {0, 5, 380},    {1, 1, 0}, 2.0f, {6, 6, 6},       {0, 10, 3}},
};
// clang-format on

Matrix4 ModelOf(const Placement& p) {
    Matrix4 m = glm::translate(Matrix4(1), p.position);
    m = glm::rotate(m, p.angle, glm::normalize(p.axis));
    m = glm::translate(m, p.offset);
    return glm::scale(m, p.scale);
}

}  // namespace

TEST(MeshBoundsTest, BoundHoldsEveryCornerOfEveryShape) {
    const Vector3 eye(0, 30, 0);
    for (int shape = 0; shape <= static_cast<int>(PrimitiveShape::Wedge); ++shape) {
        const std::vector<Vertex> vertices = MakePrimitive(static_cast<PrimitiveShape>(shape));
        for (const Placement& p : kPlacements) {
            const Matrix4 model = ModelOf(p);
            float nearest = 1e30f;
            for (const Vertex& v : vertices) {
                const Vector3 world(model * Vector4(v.px, v.py, v.pz, 1));
                EXPECT_LE(glm::length(world - Vector3(model[3])), BoundingRadius(model) * 1.0001f)
                    << "shape " << shape << ", " << p.name;
                nearest = std::min(nearest, glm::length(world - eye));
            }
            // Fog ending just past the nearest corner: some of the mesh is still seen.
            EXPECT_FALSE(WhollyFogged(model, eye, nearest + 0.01f)) << "shape " << shape << ", " << p.name;
            // Fog ending well before the mesh: all of it is in the fog colour.
            const float far = glm::length(Vector3(model[3]) - eye) - BoundingRadius(model);
            if (far > 0)
                EXPECT_TRUE(WhollyFogged(model, eye, far - 0.01f)) << "shape " << shape << ", " << p.name;
        }
    }
}
