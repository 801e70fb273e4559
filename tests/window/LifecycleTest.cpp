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
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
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
