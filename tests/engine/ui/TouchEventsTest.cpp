// Touch events on widgets: what a scripted press, move and release raise on which widget, with the
// click and drag thresholds; widgets that go away in their own handlers; Return on a screen's
// default button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UISprite.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Plays scripted touches against sprites in a test world and compares the events they raise with
// one expected string. Play turns each TouchStep into the only touch of one frame, and the
// handlers that AddTarget registers append to the shared log as the event system calls them.
// Comparing the whole log checks the order of events and also that nothing else was raised. The
// removal test uses the same path with a further handler that destroys or hides the widget. The
// Return test leaves touches aside: it taps keys and reads the click counts of buttons.
struct TouchStep {
    Touch::Phase phase;
    Vector2 at;
};

class TouchEventsTest : public WorldFixture {
protected:
    // A 200 x 100 widget named `name` centred at (x, 360) that writes its events into the log.
    UISprite& AddTarget(const std::string& name, float x, int depth = 0) {
        UISprite& w = world().CreateObject(name).AddComponent<UISprite>();
        // A zero anchor makes the position count from the screen's origin corner, so the tests can
        // use the same numbers for widgets and touches.
        w.anchor = {0, 0};
        w.position = {x, 360};
        w.size = {200, 100};
        w.depth = depth;
        // The name is captured by copy because the handlers run long after this call's reference
        // parameter is gone. The space after each entry separates it from the next, so the
        // expected strings end in a space too.
        w.OnPress.Add([this, name] { log += name + ".press "; });
        w.OnRelease.Add([this, name] { log += name + ".release "; });
        w.OnClick.Add([this, name] { log += name + ".click "; });
        w.OnEnter.Add([this, name] { log += name + ".enter "; });
        w.OnLeave.Add([this, name] { log += name + ".leave "; });
        // Only the horizontal part of the drag is logged, cut to a whole number; vertical movement
        // does not show in the expected strings.
        w.OnDrag.Add([this, name](Vector2 d) { log += name + ".drag(" + std::to_string(int(d.x)) + ") "; });
        return w;
    }
    void Play(const std::vector<TouchStep>& steps) {
        // Starting from the first step's own position gives that step a delta of zero; the zero
        // vector only serves an empty script.
        Vector2 last = steps.empty() ? Vector2(0) : steps.front().at;
        for (const TouchStep& s : steps) {
            Touch t;
            t.phase = s.phase;
            t.position = s.at;
            // The delta is taken from the previous step, not from the press: positions 400, 430
            // and 440 give 0, 30 and 10, which the log shows as drag(30) and drag(10).
            t.deltaPosition = s.at - last;
            last = s.at;
            world().input.SetTouches({t});
            WorldFixture::Step();
        }
        // One frame more than the script has steps, so an event raised just after the last phase
        // still reaches the log.
        WorldFixture::Step();
    }
    // Shared by all widgets of a test, which makes the order between two widgets visible. It
    // belongs to the fixture and not to the world, so tests that restart the world clear it
    // themselves.
    std::string log;
};

constexpr auto B = Touch::Phase::Began;
constexpr auto M = Touch::Phase::Moved;
constexpr auto E = Touch::Phase::Ended;
constexpr auto C = Touch::Phase::Canceled;

}  // namespace

// Distance decides between click and drag, each by its own threshold. With click 50 and drag 10, a
// move of 30 is a drag and still a click; with 10 and 50 it is neither. Once a drag has begun the
// widget keeps the touch, so B gets no enter in the drag from A to B. With thresholds of 1000 no
// drag starts, and 490, 510, 495 crosses A's right edge at 500 twice: leave, enter, then a click.
TEST_F(TouchEventsTest, PressMoveReleaseRaiseTheEventsOfTheirThresholds) {
    struct Case {
        const char* what;
        float click, drag;
        std::vector<TouchStep> steps;
        const char* expected;
    };
    // A covers x 300..500, B covers x 700..900, both y 310..410.
    const Case cases[] = {
        {"tap", 20, 20, {{B, {400, 360}}, {E, {400, 360}}}, "A.enter A.press A.release A.click A.leave "},
        {"wobble under both thresholds",
         20,
         20,
         {{B, {400, 360}}, {M, {410, 365}}, {E, {410, 365}}},
         "A.enter A.press A.release A.click A.leave "},
        {"moved past both thresholds: a drag, no click",
         20,
         20,
         {{B, {400, 360}}, {M, {430, 360}}, {M, {440, 360}}, {E, {440, 360}}},
         "A.enter A.press A.drag(30) A.drag(10) A.release A.leave "},
        {"past the drag threshold only: drags and still clicks",
         50,
         10,
         {{B, {400, 360}}, {M, {430, 360}}, {E, {430, 360}}},
         "A.enter A.press A.drag(30) A.release A.click A.leave "},
        {"past the click threshold only: neither drag nor click",
         10,
         50,
         {{B, {400, 360}}, {M, {430, 360}}, {E, {430, 360}}},
         "A.enter A.press A.release A.leave "},
        {"pressed on A, released on B: neither clicks",
         1000,
         1000,
         {{B, {400, 360}}, {M, {800, 360}}, {E, {800, 360}}},
         "A.enter A.press A.leave B.enter A.release B.leave "},
        {"dragged from A to B: A keeps the drag, nothing clicks",
         20,
         20,
         {{B, {400, 360}}, {M, {800, 360}}, {E, {800, 360}}},
         "A.enter A.press A.drag(400) A.release A.leave "},
        {"pressed outside, released on A", 20, 20, {{B, {100, 100}}, {M, {400, 360}}, {E, {400, 360}}}, ""},
        {"canceled touch", 20, 20, {{B, {400, 360}}, {C, {400, 360}}}, "A.enter A.press A.release A.leave "},
        {"slid away and back within the click threshold",
         1000,
         1000,
         {{B, {490, 360}}, {M, {510, 360}}, {M, {495, 360}}, {E, {495, 360}}},
         "A.enter A.press A.leave A.enter A.release A.click A.leave "},
    };
    for (const Case& c : cases) {
        RestartWorld();
        log.clear();
        // Fetched again for each row, after the restart, because the service belongs to the world
        // that was just replaced.
        UIEventSystem& events = world().Service<UIEventSystem>();
        events.clickThreshold = c.click;
        events.dragThreshold = c.drag;
        AddTarget("A", 400);
        AddTarget("B", 800);
        Step();
        Play(c.steps);
        EXPECT_EQ(log, c.expected) << c.what;
        // Holds for every row, the canceled touch included: no widget stays pressed once the touch
        // has ended.
        EXPECT_EQ(events.pressed(), nullptr) << c.what;
    }
}

// Low and High cover the same rectangle, so depth alone decides and Low logs nothing at all.
TEST_F(TouchEventsTest, TopmostTargetTakesTheTouchAndPlainWidgetsLetItThrough) {
    AddTarget("Low", 400, 1);
    AddTarget("High", 400, 5);
    // Drawn on top of both but not a touch target: touches pass through it.
    UISprite& cover = world().CreateObject("Cover").AddComponent<UISprite>();
    cover.size = {2000, 2000};
    cover.depth = 9;
    Step();
    Play({{B, {400, 360}}, {E, {400, 360}}});
    EXPECT_EQ(log, "High.enter High.press High.release High.click High.leave ");
}

// The log ends with the event in whose handler the widget went away: no release follows a fatal
// press, and not even a leave follows the click.
TEST_F(TouchEventsTest, WidgetGoneInItsOwnHandlerGetsNoFurtherEvent) {
    struct Case {
        const char* what;
        bool destroy;      // else hidden
        bool duringPress;  // else during the click
        const char* expected;
    };
    const Case cases[] = {
        {"destroyed while clicked", true, false, "A.enter A.press A.release A.click "},
        {"hidden while clicked", false, false, "A.enter A.press A.release A.click "},
        {"destroyed while pressed", true, true, "A.enter A.press "},
        {"hidden while pressed", false, true, "A.enter A.press "},
    };
    for (const Case& c : cases) {
        RestartWorld();
        log.clear();
        UISprite& a = AddTarget("A", 400);
        GameObject& object = a.gameObject();
        // The row is copied into the handler, while the world and the object are reached by
        // reference when it runs.
        auto goAway = [&, c] {
            if (c.destroy)
                world().Destroy(object);
            else
                object.SetActive(false);
        };
        if (c.duringPress)
            a.OnPress.Add(goAway);
        else
            a.OnClick.Add(goAway);
        Step();
        Play({{B, {400, 360}}, {E, {400, 360}}});
        EXPECT_EQ(log, c.expected) << c.what;
        // The event system must drop its pressed widget here as well, or it would hold on to an
        // object that is destroyed or hidden.
        EXPECT_EQ(world().Service<UIEventSystem>().pressed(), nullptr) << c.what;
    }
}

// PopupCancel lies highest at depth 11 but is not a default button, so Return goes to PopupOk at
// 10 rather than to MenuPlay at 1.
TEST_F(TouchEventsTest, ReturnClicksTheTopmostShownDefaultButton) {
    auto addButton = [&](const std::string& name, int depth, bool isDefault) -> UIButton& {
        UIButton& b = world().CreateObject(name).AddComponent<UIButton>();
        b.depth = depth;
        b.isDefault = isDefault;
        // No sound name is left to play, as this test sets up neither a sound library nor an
        // AudioSource.
        b.clickSound.clear();
        return b;
    };
    UIButton& menuPlay = addButton("MenuPlay", 1, true);
    UIButton& popupOk = addButton("PopupOk", 10, true);
    UIButton& popupCancel = addButton("PopupCancel", 11, false);
    Step();
    headless().TapKey(Key::Return);
    Step(2);
    EXPECT_EQ(popupOk.clickCount(), 1) << "the popup over the menu owns Return";
    EXPECT_EQ(menuPlay.clickCount(), 0);
    EXPECT_EQ(popupCancel.clickCount(), 0);

    popupOk.gameObject().SetActive(false);
    headless().TapKey(Key::Return);
    Step(2);
    EXPECT_EQ(menuPlay.clickCount(), 1) << "with the popup gone the menu's default takes it";
    menuPlay.interactable = false;
    headless().TapKey(Key::Escape);
    headless().TapKey(Key::Return);
    // Two frames for each tapped key, as above. The count is a running total, so staying at 1
    // means that neither key added a click.
    Step(4);
    EXPECT_EQ(menuPlay.clickCount(), 1) << "Escape is not Return, and a disabled button does not click";
}
