// Widget tweens and springs: where they end on game and real time with the game running or frozen,
// their end callbacks, loops, and that they end with a widget that is hidden or destroyed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITween.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// AddSprite steps the world once after adding the widget, so a test starts its motion on a sprite
// that has already been through a frame. The returned reference belongs to the current world and
// must be fetched again after RestartWorld().
class MotionTest : public WorldFixture {
protected:
    UISprite& AddSprite() {
        UISprite& s = world().CreateObject("Sprite").AddComponent<UISprite>();
        Step();
        return s;
    }
};

}  // namespace

// Runs a position, a scale and an alpha tween side by side for each pairing of clock and time
// scale. Only game time at scale 0 holds them still: real time ignores the scale.
TEST_F(MotionTest, TweensEndOnTheirOwnClockWhateverTheTimeScale) {
    struct Case {
        WidgetMotion::Time time;
        float timeScale;
        bool ends;
    };
    const Case cases[] = {
        {WidgetMotion::Time::Game, 1, true},
        {WidgetMotion::Time::Game, 0, false},
        {WidgetMotion::Time::Real, 1, true},
        {WidgetMotion::Time::Real, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so that a time scale of 0 or an unfinished tween does not
        // carry over into the next.
        RestartWorld();
        UISprite& s = AddSprite();
        s.color = Color(1, 1, 1, 1);
        world().clock.timeScale = c.timeScale;
        int ended = 0;
        s.TweenPosition({100, -50}, 0.5f, c.time, [&] { ++ended; });
        s.TweenScale({2, 3}, 0.5f, c.time);
        s.TweenAlpha(0.25f, 0.5f, c.time);
        // Half of the 0.5 s duration: x has gone from 0 to about 50, and alpha from 1 to 1 - 0.75
        // / 2 = 0.625. The tolerances allow for time moving in whole frames.
        StepSeconds(0.25f);
        const std::string what = std::string(c.time == WidgetMotion::Time::Game ? "game" : "real") +
                                 " time, time scale " + std::to_string(int(c.timeScale));
        if (c.ends) {
            EXPECT_NEAR(s.position.x, 50, 3) << what << ": halfway at half the time";
            EXPECT_NEAR(s.color.a, 0.625f, 0.03f) << what;
        }
        // Now 0.75 s in all, well past the end, so exact equality also shows that a tween does not
        // overshoot its target.
        StepSeconds(0.5f);
        if (c.ends) {
            EXPECT_EQ(s.position, Vector2(100, -50)) << what << ": exactly on the target";
            EXPECT_EQ(s.scale, Vector2(2, 3)) << what;
            EXPECT_FLOAT_EQ(s.color.a, 0.25f) << what;
            EXPECT_EQ(ended, 1) << what << ": the end callback runs once";
            EXPECT_FALSE(s.motion().isTweening()) << what;
        } else {
            EXPECT_EQ(s.position, Vector2(0, 0)) << what << ": a frozen game holds a game-time tween";
            EXPECT_EQ(s.scale, Vector2(1, 1)) << what;
            EXPECT_EQ(ended, 0) << what;
            EXPECT_TRUE(s.motion().isTweening()) << what;
        }
    }
}

// Checks the speed of the first frame and then the resting place. Unlike a tween, a spring has a
// strength instead of a duration, and a flag chooses between game and real time.
TEST_F(MotionTest, SpringSettlesOnItsTargetUnlessTheGameIsFrozen) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        bool moves;
    };
    const Case cases[] = {{false, 1, true}, {false, 0, false}, {true, 1, true}, {true, 0, true}};
    for (const Case& c : cases) {
        RestartWorld();
        UISprite& s = AddSprite();
        s.position = {-400, 0};
        world().clock.timeScale = c.timeScale;
        int ended = 0;
        s.SpringPosition({0, 20}, 10, c.ignoreTimeScale, [&] { ++ended; });
        Step();
        // The sprite starts at x = -400, so adding 400 gives the distance covered in one frame. At
        // strength 10 that is about 0.1535 * 400 = 61.4.
        const float firstStep = s.position.x + 400;
        StepSeconds(2.f);
        const std::string what = std::string(c.ignoreTimeScale ? "real" : "game") + " time, time scale " +
                                 std::to_string(int(c.timeScale));
        if (c.moves) {
            // Strength 10: one 60th of a second closes 1 - e^(-1/6) of the gap.
            EXPECT_NEAR(firstStep, 400 * (1 - std::exp(-10.f / 60)), 0.5f) << what;
            // Closing a share of the gap each frame would by itself leave a tiny remainder after
            // two seconds, so exact equality shows that the spring snaps to its target at the end.
            EXPECT_EQ(s.position, Vector2(0, 20)) << what << ": lands exactly";
            EXPECT_EQ(ended, 1) << what;
            EXPECT_FALSE(s.motion().isSpringing()) << what;
        } else {
            EXPECT_EQ(s.position, Vector2(-400, 0)) << what;
            EXPECT_EQ(ended, 0) << what;
        }
    }
}

// Interrupts a tween and a spring midway, once by hiding the object and once by destroying it.
// Neither end callback may run, as the motion was cut off and did not finish.
TEST_F(MotionTest, MotionEndsWithAWidgetHiddenOrDestroyed) {
    for (const bool destroy : {false, true}) {
        RestartWorld();
        UISprite& s = AddSprite();
        GameObject& object = s.gameObject();
        int ended = 0, secondEnded = 0;
        s.TweenAlpha(0, 1.f, WidgetMotion::Time::Real, [&] { ++ended; });
        s.SpringPosition({300, 0}, 5, true, [&] { ++secondEnded; });
        // Short enough that both are still under way: the tween needs 1 s, and a spring of
        // strength 5 still has about e^-1 = 37 % of its way to go.
        StepSeconds(0.2f);
        if (destroy) {
            world().Destroy(object);
        } else {
            object.SetActive(false);
        }
        // Long enough for both to have finished if they had gone on.
        StepSeconds(2.f);
        EXPECT_EQ(ended, 0) << (destroy ? "destroyed" : "hidden");
        EXPECT_EQ(secondEnded, 0) << (destroy ? "destroyed" : "hidden");
        // After Destroy the sprite and its object may be gone, so only the hidden case may still
        // use `s` and `object`.
        if (!destroy) {
            EXPECT_FALSE(s.motion().isTweening());
            EXPECT_FALSE(s.motion().isSpringing());
            object.SetActive(true);
            StepSeconds(1.f);
            // The fade stopped after 0.2 s of its 1 s. Had it resumed on being shown, this further
            // second would have brought alpha to 0.
            EXPECT_GT(s.color.a, 0.5f) << "shown again, the widget stays where the tween left it";
        }
    }
}

TEST_F(MotionTest, AnEndCallbackThatHidesTheWidgetStopsTheOtherCallbacks) {
    UISprite& s = AddSprite();
    int second = 0;
    // Both tweens are due at the same moment. The first callback hides the sprite while the motion
    // is still handing out callbacks, and the second must then be dropped.
    s.TweenAlpha(0, 0.1f, WidgetMotion::Time::Game, [&] { s.gameObject().SetActive(false); });
    s.TweenScale({2, 2}, 0.1f, WidgetMotion::Time::Game, [&] { ++second; });
    StepSeconds(0.5f);
    EXPECT_FALSE(s.gameObject().activeSelf());
    EXPECT_EQ(second, 0);
    // A callback may chain the next tween of the same property.
    UISprite& t = AddSprite();
    // The new tween is started from inside the callback of the one it follows, so finishing the
    // old tween must not wipe out the new one. Together they take 0.2 s of the 0.5 s below.
    t.TweenPosition({10, 0}, 0.1f, WidgetMotion::Time::Game, [&] {
        t.TweenPosition({10, 10}, 0.1f, WidgetMotion::Time::Game);
    });
    StepSeconds(0.5f);
    EXPECT_EQ(t.position, Vector2(10, 10));
}

TEST_F(MotionTest, AuthoredPingPongTweenPulsesBetweenItsEnds) {
    const auto description = nlohmann::json::parse(R"({"name": "Gift", "components": [
        {"type": "UISprite"},
        {"type": "UITween", "property": "Scale", "from": [1, 1], "to": [1.2, 1.2], "duration": 0.5,
         "style": "PingPong"}]})");
    GameObject* gift = world().InstantiateJson(description);
    ASSERT_NE(gift, nullptr);
    UISprite& s = *gift->GetComponent<UISprite>();
    world().clock.timeScale = 0;  // a real-time tween pulses on a frozen game
    float lowest = 10, highest = 0;
    // 90 frames of a 60th of a second are 1.5 s, three swings of 0.5 s each, so both ends are
    // reached. `lowest` and `highest` start outside the range, and the first frame replaces them.
    for (int i = 0; i < 90; ++i) {
        Step();
        lowest = std::min(lowest, s.scale.x);
        highest = std::max(highest, s.scale.x);
    }
    // Frames need not land exactly on a turning point, hence the tolerance.
    EXPECT_NEAR(lowest, 1.f, 0.05f);
    EXPECT_NEAR(highest, 1.2f, 0.05f);
    EXPECT_TRUE(s.motion().isTweening()) << "a ping-pong tween never ends on its own";
    ExpectNoErrors();
}
