// How the window's input reaches the game: pointer events become one phase per finger per frame
// (a press and release between two frames still shows both), keys become swipes long enough and
// pointed right for the game's swipe reading, and the engine's command-line flags parse.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/backend/sdl/TouchTracker.h"
#include "engine/backend/sdl/WindowOptions.h"
#include "engine/core/KeyGestures.h"

using namespace engine;
using namespace engine::sdl;
using Phase = Touch::Phase;
using Action = TouchTracker::Action;

namespace {

// Phases of finger 0 over the next `frames` frames ('-' when it is not there).
std::string Phases(TouchTracker& t, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        // Each NextFrame call moves the tracker on by one frame, so this helper uses up queued
        // events: one call for each letter of the result.
        const auto& touches = t.NextFrame();
        char c = '-';
        for (const Touch& touch : touches) {
            if (touch.fingerId != 0) continue;
            // The phase's number picks the letter, so the letters must stand in the order the
            // phases are declared. Reordering that enum would still compile and give wrong letters
            // here.
            c = "BMSEC"[int(touch.phase)];
        }
        out += c;
    }
    return out;
}

}  // namespace

// Events pushed between two frames are spread over as many frames as their phases need. Two moves
// in one go merge into a single M, while a double click takes four frames, B E B E, before the
// finger is gone.
TEST(TouchTracker, EachFrameShowsOnePhasePerFinger) {
    struct Case {
        const char* what;
        std::vector<std::pair<Action, float>> events;  // all between two frames; the float is x
        const char* phases;
    };
    const Case cases[] = {
        {"press", {{Action::Down, 0}}, "BSS"},
        {"click between two frames", {{Action::Down, 0}, {Action::Up, 0}}, "BE-"},
        {"drag and release in one go",
         {{Action::Down, 0}, {Action::Move, 5}, {Action::Move, 9}, {Action::Up, 9}},
         "BME-"},
        {"double click between two frames",
         {{Action::Down, 0}, {Action::Up, 0}, {Action::Down, 0}, {Action::Up, 0}},
         "BEBE-"},
        {"cancel", {{Action::Down, 0}, {Action::Cancel, 0}}, "BC-"},
        {"release with nothing pressed", {{Action::Up, 0}, {Action::Move, 3}}, "---"},
    };
    for (const Case& c : cases) {
        // A fresh tracker for each case, so no finger left down by one case (as after "press")
        // shows up in the next.
        TouchTracker t;
        for (const auto& [action, x] : c.events) t.Push(0, action, {x, 0});
        // The expected string also sets how many frames are read: "BE-" asks for three, and the
        // last one proves that the finger has gone.
        EXPECT_EQ(Phases(t, int(std::string(c.phases).size())), c.phases) << c.what;
    }
}

TEST(TouchTracker, MovesAddUpAndFingersKeepTheirOrder) {
    TouchTracker t;
    t.Push(0, Action::Down, {10, 10});
    // This frame uses up the press. Without it the frame below would still show finger 0 as Began,
    // and the moves would not be seen there.
    t.NextFrame();
    t.Push(0, Action::Move, {14, 10});
    // The deltas of one frame are summed: (4, 0) from the first move and (6, 3) from this one give
    // (10, 3).
    t.Push(0, Action::Move, {20, 13});
    t.Push(3, Action::Down, {500, 500});
    auto touches = t.NextFrame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0) << "the older finger stays first";
    EXPECT_EQ(touches[0].phase, Phase::Moved);
    EXPECT_EQ(touches[0].deltaPosition, Vector2(10, 3));
    EXPECT_EQ(touches[0].position, Vector2(20, 13));
    EXPECT_EQ(touches[1].phase, Phase::Began);

    Touch synthetic;
    synthetic.fingerId = KeyGestures::kFingerId;
    // The synthetic touch goes in ahead of the real fingers, which shifts finger 0 to index 1. It
    // had no events since the last frame, so it must be stationary with a zero delta, not repeat
    // the old one.
    touches = t.NextFrame(&synthetic);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].fingerId, KeyGestures::kFingerId) << "a key gesture is the first touch";
    EXPECT_EQ(touches[1].phase, Phase::Stationary);
    EXPECT_EQ(touches[1].deltaPosition, Vector2(0));
}

TEST(KeyGestures, KeySwipesAreReadAsTheirDirection) {
    struct Case {
        Key key;
        Vector2 direction;
    };
    const Case cases[] = {{Key::Left, {-1, 0}}, {Key::A, {-1, 0}}, {Key::Right, {1, 0}}, {Key::D, {1, 0}},
                          {Key::Up, {0, 1}},    {Key::W, {0, 1}},  {Key::Down, {0, -1}}, {Key::S, {0, -1}}};
    for (const Case& c : cases) {
        KeyGestures g;
        auto gesture = KeyGestures::ForKey(c.key);
        ASSERT_TRUE(gesture.has_value());
        g.Queue(*gesture);
        // The three variables are initialised from left to right, so they hold three successive
        // frames of the gesture. Swapping them would swap the phases.
        const auto began = g.Next(1280, 720), moved = g.Next(1280, 720), ended = g.Next(1280, 720);
        ASSERT_TRUE(began && moved && ended);
        EXPECT_FALSE(g.Busy());
        EXPECT_FALSE(g.Next(1280, 720).has_value());
        EXPECT_EQ(began->phase, Phase::Began);
        EXPECT_EQ(moved->phase, Phase::Moved);
        EXPECT_EQ(ended->phase, Phase::Ended);
        const Vector2 v = ended->position - began->position;
        // The whole travel happens in the Moved frame; the release adds none.
        EXPECT_EQ(moved->deltaPosition, v);
        // A dot product of unit vectors above 0.99 allows the swipe to lean about 8 degrees off
        // its axis.
        EXPECT_GT(glm::dot(glm::normalize(v), c.direction), 0.99f) << int(c.key);
        // The game takes a swipe when its ends are 0.1 world units apart at depth 2 in front of the
        // camera: with the field of view of any sensible camera, the key's swipe is far longer.
        // (60 / aspect is about 34 degrees on a 16:9 screen, 17 on a 32:9 one.)
        for (float fov : {15.f, 20.f, 34.f, 60.f, 90.f}) {
            // The view at depth 2 is 2 * 2 * tan(fov / 2) units high, spread over 720 pixels. The
            // narrowest angle is the hardest: at 15 degrees 0.12 units need about 164 pixels, at
            // 60 degrees only about 38.
            const float unitsPerPixel = 2.f * 2.f * std::tan(fov * 3.14159265f / 360.f) / 720.f;
            EXPECT_GT(glm::length(v) * unitsPerPixel, 0.12f) << "fov " << fov;
        }
    }
    EXPECT_FALSE(KeyGestures::ForKey(Key::Escape).has_value());
    EXPECT_FALSE(KeyGestures::ForKey(Key::Return).has_value());
}

TEST(KeyGestures, SpaceIsTwoTapsAndGesturesQueue) {
    KeyGestures g;
    g.Queue(KeyGestures::Gesture::DoubleTap);
    g.Queue(KeyGestures::Gesture::SwipeRight);
    std::string phases;
    // A negative x means that no position has been stored yet.
    Vector2 first{-1};
    while (auto t = g.Next(800, 600)) {
        phases += "BMSEC"[int(t->phase)];
        if (first.x < 0) first = t->position;
        // The first four phases are the two taps, B E B E; the swipe queued after them is free to
        // move.
        if (phases.size() <= 4) EXPECT_EQ(t->position, first) << "taps do not move";
    }
    EXPECT_EQ(phases, "BEBEBME");
}

TEST(WindowOptions, ParsesItsFlagsAndLeavesTheRest) {
    std::vector<std::string> args = {"--seed",  "7",          "--screenshot", "a.png",  "--frames",
                                     "30",      "--stats",    "--keys",       "5:Left", "--size",
                                     "800x600", "--headless", "--shots",      "10,20"};
    WindowOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse(args, &error)) << error;
    // Parse edits the list in place: it removes its own flags together with their values and keeps
    // the others in their order.
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "7", "--keys", "5:Left", "--headless"}))
        << "scripted keys are the game's option, played by either back end";
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_FLOAT_EQ(o.fixedFrameTime, 1.f / 60.f) << "a counted run steps fixed frames";
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.shotFrames, (std::vector<int>{10, 20}));
    EXPECT_EQ(o.shotPrefix, "a-") << "named after the screenshot";
}

TEST(WindowOptions, RefusesBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--size", "800"},
        {"--size", "0x600"},
        {"--screenshot"},
        {"--shots", "1,x", "--screenshot", "a.png"},
        {"--shots", "-1", "--screenshot", "a.png"},
        {"--shots", "5"},  // no file to name them after
    };
    // Each list is copied because Parse changes the one it is given.
    for (auto args : bad) {
        WindowOptions o;
        std::string error;
        EXPECT_FALSE(o.Parse(args, &error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}
