// A key fed with --keys reaches the game as the swipe a finger would make, and what the game does
// with it shows on screen: a test component steps its box sideways on each right swipe.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

// Moves its object 3 units along +x once per touch that travels right by more than 50 pixels.
class SwipeStepper : public Component {
    ENGINE_COMPONENT(SwipeStepper, Component)
public:
    int steps = 0;
    void Update() override {
        const Input& in = world().input;
        if (in.touchCount() == 0) return;
        const Touch& t = in.GetTouch(0);
        if (t.phase == Touch::Phase::Began) {
            _start = t.position;
            _used = false;
        } else if (!_used && t.position.x - _start.x > 50) {
            _used = true;
            ++steps;
            transform().Translate({3, 0, 0});
        }
    }

private:
    Vector2 _start{0};
    bool _used = false;
};

// Mean x of the clearly green pixels; -1 when there are none.
float GreenCentreX(const gl::Image& image) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            const auto p = image.At(x, y);
            if (p.g > 120 && p.r < 90 && p.b < 90) {
                sum += x;
                ++n;
            }
        }
    return n ? float(sum / n) : -1.f;
}

class KeyInputTest : public WindowTest {
protected:
    SwipeStepper& BuildScene() {
        AddCamera({0, 3, -10}, {0, 0, 0});
        AddLight({0.2f, -1.f, 0.3f});
        MeshRenderer& box = AddMesh("Runner", MeshRenderer::Mesh::Box, {-3, 0, 0}, {1.5f, 1.5f, 1.5f},
                                    Color(0.1f, 0.9f, 0.2f));
        return box.gameObject().AddComponent<SwipeStepper>();
    }
};

}  // namespace

TEST_F(KeyInputTest, ScriptedRightKeyMovesTheBoxRightOnScreen) {
    SwipeStepper& stepper = BuildScene();
    const gl::Image before = Shoot("before.png", 12);
    EXPECT_EQ(stepper.steps, 0);

    sdl::WindowOptions options;
    ASSERT_TRUE(engine::InputScript::Parse("2:Right", options.keys));
    const gl::Image after = Shoot("after.png", 12, options);
    EXPECT_EQ(stepper.steps, 1) << "one key press is one swipe";

    const float x0 = GreenCentreX(before), x1 = GreenCentreX(after);
    ASSERT_GT(x0, 0) << "the box should be on screen before";
    ASSERT_GT(x1, 0) << "the box should be on screen after";
    EXPECT_GT(x1, x0 + 100) << "+x is to the right on screen, and the step is well visible";
}

TEST_F(KeyInputTest, KeysThatAreNotSwipesMoveNothing) {
    SwipeStepper& stepper = BuildScene();
    sdl::WindowOptions options;
    ASSERT_TRUE(engine::InputScript::Parse("1:Left,3:Up,5:Escape", options.keys));
    Shoot("other.png", 10, options);
    EXPECT_EQ(stepper.steps, 0);
}
