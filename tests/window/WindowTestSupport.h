#pragma once
// Shared pieces of the window tests: a world fixture that skips when there is no display, and small
// scene builders (camera, light, meshes) so each test sets up only what its pixels are about.
#include <string>

#include "engine/backend/sdl/RunWindowed.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/UILabel.h"
#include "support/WorldFixture.h"

class WindowTest : public WorldFixture {
protected:
    void SetUp() override;

    std::string OutPath(const std::string& name) const { return dataDir() + "/" + name; }
    engine::Camera& AddCamera(engine::Vector3 position, engine::Vector3 target, float fov = 60.f);
    engine::Light& AddLight(engine::Vector3 direction);
    engine::MeshRenderer& AddMesh(const std::string& name, engine::MeshRenderer::Mesh mesh,
                                  engine::Vector3 position, engine::Vector3 scale, engine::Color color);
    // A black 72-px "LANEWAY" without shadow in a 400×90 box 20 px in from the top-left corner.
    engine::ui::UILabel& AddCornerLabel();
    // Runs the window for `frames` fixed frames and returns the screenshot of the last one.
    engine::gl::Image Shoot(const std::string& name, int frames, engine::sdl::WindowOptions options = {});
    // Screen pixel (top-left origin, as in the image) of a world point, through the main camera.
    void PixelOf(engine::Vector3 world, int& x, int& y);
};

// Mean brightness (0..255) of a square of pixels around (x, y).
float Brightness(const engine::gl::Image& image, int x, int y, int radius = 3);
