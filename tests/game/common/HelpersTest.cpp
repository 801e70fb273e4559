/*
 * Checks small value, easing and timing helpers against fixed numbers. The tests of change events
 * collect the callbacks in a list and compare all of it, so a missing call and an extra one both
 * fail. Damped values are advanced by hand in steps of 1/60 s. Tweens run as sequences on a
 * component instead, so they depend on the fixture's world and its clock.
 */
#include <gtest/gtest.h>

#include "game/common/Curve.h"
#include "game/common/SmoothDamp.h"
#include "game/common/Variable.h"
#include "game/common/VariableBool.h"
#include "game/common/myTween.h"
#include "game/common/pMath.h"
#include "support/WorldFixture.h"

class HelpersTest : public WorldFixture {};

TEST_F(HelpersTest, VariableRaisesOnlyOnChange) {
    Variable<bool> v;
    std::vector<bool> seen;
    v.OnChange.Add([&](bool b) { seen.push_back(b); });
    v = false;  // same as initial: silent
    v = true;
    v = true;
    // Raises the event without a change. That is where the second true in the expected list comes
    // from, as the repeated assignment above is silent.
    v.FireOnChange();
    v = false;
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST_F(HelpersTest, VariableBoolCountsHoldersAsASet) {
    VariableBool squeezed;
    std::vector<bool> seen;
    squeezed.OnChange.Add([&](bool b) { seen.push_back(b); });
    // Only the addresses are used, to tell the holders apart; the values are not read.
    int roll, helmet;
    struct Step {
        char op;
        const void* holder;
        bool expected;
    };
    // Adding roll twice counts once, so a single removal releases it and helmet alone keeps the
    // value true. Removing helmet again does nothing, and Clear drops whatever holders are left.
    const Step steps[] = {{'+', &roll, true}, {'+', &roll, true},    {'+', &helmet, true},
                          {'-', &roll, true}, {'-', &helmet, false}, {'-', &helmet, false},
                          {'+', &roll, true}, {'c', nullptr, false}};
    for (const Step& s : steps) {
        if (s.op == '+') squeezed.Add(s.holder);
        if (s.op == '-') squeezed.Remove(s.holder);
        if (s.op == 'c') squeezed.Clear();
        EXPECT_EQ(squeezed.Value(), s.expected);
    }
    // Eight steps give four calls, because the event follows the combined value and not each
    // holder. The calls come from the first add, helmet's first removal, the later add and the
    // clear.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HelpersTest, BellAndSmoothStep) {
    // The bell peaks at 0.5 and stays 0 outside 0..1, as -1 and 2 show.
    const struct { float x, bell; } cases[] = {{0, 0}, {1, 0}, {0.5f, 1}, {0.25f, 0.5f}, {-1, 0}, {2, 0}};
    for (auto c : cases) EXPECT_NEAR(pMath::Bell(c.x), c.bell, 1e-5f) << c.x;
    EXPECT_FLOAT_EQ(pMath::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(pMath::SmoothStep(0, 10, 2), 10);
}

TEST_F(HelpersTest, SmoothDampConvergesAndDiscardsNaN) {
    SmoothDampFloat f(0, 0.2f);
    f.target = 10;
    float previous = 0;
    // 120 steps make two seconds, ten times the smoothing time of 0.2 s, enough to come within
    // 0.01 of the target.
    for (int i = 0; i < 120; ++i) {
        f.Update(1.f / 60);
        EXPECT_GE(f.value, previous - 1e-4f) << "critically damped: no overshoot back";
        previous = f.value;
    }
    EXPECT_NEAR(f.value, 10, 0.01f);
    // A NaN target must not reach the value, which would otherwise stay NaN in later updates.
    f.target = std::numeric_limits<float>::quiet_NaN();
    f.Update(1.f / 60);
    EXPECT_TRUE(std::isfinite(f.value));
    SmoothDampVector3 v({0, 0, 0}, 0.1f);
    v.target = {1, 2, 3};
    for (int i = 0; i < 120; ++i) v.Update(1.f / 60);
    EXPECT_NEAR(v.value.z, 3, 0.01f);
}

TEST_F(HelpersTest, CurveHoldsEndsAndInterpolatesSmoothly) {
    Curve c;
    // A curve without keys gives zero instead of reading a key.
    EXPECT_EQ(c.Evaluate(1), engine::Vector3(0));
    c.AddKey(0, {0, 0, 0});
    c.AddKey(1, {0, 4, 10});
    c.AddKey(2, {0, 0, 20});
    EXPECT_EQ(c.Evaluate(-5), engine::Vector3(0));
    EXPECT_EQ(c.Evaluate(9).z, 20);
    EXPECT_NEAR(c.Evaluate(1).y, 4, 1e-5f);
    // Half-way between two keys z must lie between theirs, but not exactly at 5, as the curve is
    // smooth and not linear.
    EXPECT_GT(c.Evaluate(0.5f).z, 0);
    EXPECT_LT(c.Evaluate(0.5f).z, 10);
}

namespace {
// An empty component, there to run sequences on.
class TweenHost : public engine::Component {
    ENGINE_COMPONENT(TweenHost, engine::Component)
};
}  // namespace

TEST_F(HelpersTest, TweenCallsStartValueFirstThenEndAndHook) {
    auto& host = world().CreateObject("t").AddComponent<TweenHost>();
    std::vector<float> values;
    int hooks = 0;
    myTween::complete() = [&] { ++hooks; };
    host.StartSequence(myTween::To(0.5f, 2, 4, [&](float v) { values.push_back(v); }));
    // The first value has to arrive inside StartSequence, before any frame is stepped.
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.front(), 2);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(values.back(), 4);
    EXPECT_EQ(hooks, 1);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
    // Real-time tweens run while the game is frozen, and skip the hook.
    world().clock.timeScale = 0;
    // -1 lies outside the 0..1 a real-time tween ends in, so it shows when no callback ran.
    float real = -1;
    host.StartSequence(myTween::RealtimeTo(0.2f, [&](float v) { real = v; }));
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_EQ(hooks, 1);
}
