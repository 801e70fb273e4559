// Opaque closed shapes are drawn with the faces turned away culled: a mirrored one (negative scale,
// its corners wind the other way) must still show its outside as an ordinary one does, and a quad,
// which has no inside, must show from behind as well.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window/WindowTestSupport.h"

using namespace engine;

TEST_F(WindowTest, CulledShapesShowTheirOutsideMirroredOrNot) {
    world().render.skyTop = Color(0.1f, 0.2f, 0.8f);
    world().render.skyBottom = Color(0.1f, 0.2f, 0.8f);
    AddCamera({0, 3, -10}, {0, 0, 0});
    AddLight({0.3f, -1.f, 0.4f});
    const Color red(0.9f, 0.1f, 0.1f);
    // clang-format off
    const struct { const char* name; MeshRenderer::Mesh mesh; Vector3 position, scale; } meshes[] = {
        {"box",             MeshRenderer::Mesh::Box,      {-4, 0, 0}, {2, 2, 2}},
        {"mirrored box",    MeshRenderer::Mesh::Box,      {0, 0, 0},  {-2, 2, 2}},
        {"mirrored sphere", MeshRenderer::Mesh::Sphere,   {4, 0, 0},  {2, -2, 2}},
        {"quad from behind", MeshRenderer::Mesh::Quad,    {0, 3, 2},  {2, 1, 1}},
    };
    // clang-format on
    for (const auto& m : meshes) {
        MeshRenderer& r = AddMesh(m.name, m.mesh, m.position, m.scale, red);
        if (m.mesh == MeshRenderer::Mesh::Quad)
            r.transform().SetRotation(glm::angleAxis(3.14159f, Vector3(0, 1, 0)));
    }
    const gl::Image image = Shoot("culling.png", 3);
    int x, y;
    PixelOf({-4, 1, -0.5f}, x, y);
    const float boxTop = Brightness(image, x, y + 4, 2);
    for (const auto& m : meshes) {
        PixelOf(m.position, x, y);
        const auto p = image.At(x, y);
        EXPECT_GT(p.r, p.b + 40) << m.name << " is not drawn (sky shows through)";
    }
    // The mirrored box's top face is lit as the ordinary one's: its outside faces the camera.
    PixelOf({0, 1, -0.5f}, x, y);
    EXPECT_NEAR(Brightness(image, x, y + 4, 2), boxTop, 6);
}
