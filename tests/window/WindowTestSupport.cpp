/*
 * Builds small scenes in the fixture's world, renders them in a real window for a fixed number of
 * frames, and reads the screenshot back as an image. A test adds a camera and objects first, calls
 * Shoot, then uses PixelOf to find where a world point landed and Brightness to sample around it.
 */
#include "window/WindowTestSupport.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"

using namespace engine;

void WindowTest::SetUp() {
    // No sound card is needed: recordings mix by frame time, and the dummy device keeps logs quiet.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // GTEST_SKIP returns from SetUp, so without a display neither the world setup below nor the
    // test body runs.
    if (!sdl::CanOpenWindow()) GTEST_SKIP() << "no display to open a window on";
    WorldFixture::SetUp();
}

Camera& WindowTest::AddCamera(Vector3 position, Vector3 target, float fov) {
    GameObject& g = world().CreateObject("Main Camera");
    g.tag = "MainCamera";
    g.transform().SetPosition(position);
    // The position is set first because the look direction depends on where the camera stands.
    g.transform().LookAt(target);
    Camera& c = g.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
}

Light& WindowTest::AddLight(Vector3 direction) {
    Light& l = world().CreateObject("Sun").AddComponent<Light>();
    l.direction = direction;
    return l;
}

ui::UILabel& WindowTest::AddCornerLabel() {
    ui::UILabel& label = world().CreateObject("Label").AddComponent<ui::UILabel>();
    label.text = "LANEWAY";
    label.fontSize = 72;
    label.color = Color(0, 0, 0);
    label.shadow = false;
    label.anchor = {0, 1};
    label.pivot = {0, 1};
    // With anchor and pivot both at the top-left and y pointing up, -20 moves the box down: it
    // spans x 20 to 420 and 20 to 110 pixels below the top edge.
    label.position = {20, -20};
    label.size = {400, 90};
    return label;
}

MeshRenderer& WindowTest::AddMesh(const std::string& name, MeshRenderer::Mesh mesh, Vector3 position,
                                  Vector3 scale, Color color) {
    GameObject& g = world().CreateObject(name);
    g.transform().SetPosition(position);
    g.transform().SetLocalScale(scale);
    MeshRenderer& r = g.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return r;
}

gl::Image WindowTest::Shoot(const std::string& name, int frames, sdl::WindowOptions options) {
    options.frames = frames;
    // A fixed step makes animation independent of machine speed: 30 frames are always half a
    // second.
    options.fixedFrameTime = 1.f / 60.f;
    options.screenshotPath = OutPath(name);
    gl::Image image;
    // EXPECT lets the function carry on after a failure, so the caller still gets an image,
    // possibly an empty one.
    EXPECT_EQ(sdl::RunWindowed(world(), options), 0);
    EXPECT_TRUE(gl::ReadPng(options.screenshotPath, image)) << options.screenshotPath;
    // LANEWAY_SHOT_DIR keeps a copy of every test screenshot for a person to look at.
    if (const char* keep = std::getenv("LANEWAY_SHOT_DIR")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name goes in front so that tests using the same file name don't overwrite
        // each other's copy.
        gl::WritePng(std::string(keep) + "/" + info->name() + "-" + name, image);
    }
    return image;
}

void WindowTest::PixelOf(Vector3 p, int& x, int& y) {
    world().MakeCurrent();
    // Main() is dereferenced unchecked, so the scene needs its camera before this call.
    const Vector3 s = Camera::Main()->WorldToScreenPoint(p);
    x = int(std::lround(s.x));
    // Screen y grows upward but image rows grow downward: at height 720, y 700 becomes row 20.
    y = world().input.screenHeight - int(std::lround(s.y));
}

// The default radius 3 averages 7 by 7, or 49, pixels, which evens out edge smoothing; a negative
// radius samples none and gives 0.
float Brightness(const gl::Image& image, int x, int y, int radius) {
    float sum = 0;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const auto p = image.At(x + dx, y + dy);
            sum += (p.r + p.g + p.b) / 3.f;
            ++n;
        }
    return n ? sum / n : 0;
}
