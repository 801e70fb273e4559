// Leaving the window: a quit asked for by the game ends the loop after that frame and the application is
// paused on the way out (the game saves on a pause), exactly once, with no quit sent behind the
// caller's back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

class LifecycleRecorder : public Component {
    ENGINE_COMPONENT(LifecycleRecorder, Component)
public:
    std::vector<std::string> events;
    int updates = 0;
    void Update() override { ++updates; }
    MeshRenderer* pauseCover = nullptr;  // turned red on a pause, as a pause screen covers the run
    void OnApplicationPause(bool paused) override {
        events.push_back(paused ? "pause" : "resume");
        if (pauseCover && paused) pauseCover->color = Color(1, 0, 0);
    }
    void OnApplicationQuit() override { events.push_back("quit"); }
};

}  // namespace

TEST_F(WindowTest, GameQuitEndsTheLoopAndPausesOnTheWayOut) {
    LifecycleRecorder& recorder = world().CreateObject("Recorder").AddComponent<LifecycleRecorder>();
    sdl::WindowOptions options;
    options.frames = 100;
    options.fixedFrameTime = 1.f / 60.f;
    int frame = 0;
    EXPECT_EQ(sdl::RunWindowed(world(), options,
                               [&](World& w) {
                                   if (++frame == 10) w.quitRequested = true;
                               }),
              0);
    EXPECT_EQ(recorder.updates, 10) << "the loop ends with the frame that asked to quit";
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"pause"}));

    // A new session runs again: the earlier quit does not end it.
    frame = 0;
    options.frames = 5;
    EXPECT_EQ(sdl::RunWindowed(world(), options), 0);
    EXPECT_EQ(recorder.updates, 15);
}

// A screenshot shows the run as it was played: the pause on the way out comes after the picture.
TEST_F(WindowTest, ScreenshotIsTakenBeforeThePauseOnTheWayOut) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddLight({0.f, -1.f, 0.25f});
    LifecycleRecorder& recorder = world().CreateObject("Recorder").AddComponent<LifecycleRecorder>();
    recorder.pauseCover = &AddMesh("Cover", MeshRenderer::Mesh::Box, {0, 0, 0}, {40, 40, 1}, Color(0, 0, 1));
    const gl::Image image = Shoot("run.png", 3);
    const auto p = image.At(image.width / 2, image.height / 2);
    EXPECT_GT(p.b, p.r + 60) << "the picture shows the pause: " << int(p.r) << "," << int(p.g) << ","
                             << int(p.b);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"pause"})) << "the game still saves on the way out";
}
