/*
 * Drives coroutine sequences frame by frame and checks when they resume, stop and finish. Most are
 * started on a component and advanced by World::Frame; one test calls Step by hand on a sequence
 * that no component owns. A started sequence runs at once up to its first suspension, and the
 * expected counts and orders build on that. Results are written through references to the test's
 * locals, which therefore have to outlive the sequences.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
// An empty component, needed because sequences are started on one and end with it.
class Holder : public Component {
    ENGINE_COMPONENT(Holder, Component)
};
}  // namespace

class SequenceTest : public WorldFixture {};

// One second of game time takes 60 frames at scale 1. At scale 4 each frame counts for 4/60 s, so
// it takes 15, and at scale 0 it never passes. The real wait takes 60 frames in all three cases.
TEST_F(SequenceTest, WaitsInGameAndRealTimeUnderEveryTimeScale) {
    struct Case {
        float scale;
        int gameFrames;  // frames until a 1 s game wait ends (never at scale 0)
    };
    for (Case c : {Case{1, 60}, Case{4, 15}, Case{0, -1}}) {
        // Each case gets a fresh world, so no time scale or unfinished wait carries over from the
        // one before.
        RestartWorld();
        auto& obj = world().CreateObject("o");
        auto& h = obj.AddComponent<Holder>();
        world().clock.timeScale = c.scale;
        int gameDone = -1, realDone = -1, frame = 0;
        // The lambda captures nothing and takes its state as parameters, which are kept in the
        // coroutine's frame. Captures would belong to the temporary lambda, which is gone before
        // the first resume.
        h.StartSequence([](int& done, int& f) -> Sequence {
            co_await WaitSeconds(1);
            done = f;
        }(gameDone, frame));
        h.StartSequence([](int& done, int& f) -> Sequence {
            co_await WaitRealSeconds(1);
            done = f;
        }(realDone, frame));
        // The counter is the test's own variable, set before each frame runs, so a sequence that
        // ends stores the number of the frame it ended in.
        for (frame = 1; frame <= 120; ++frame) world().Frame(1.f / 60);
        if (c.gameFrames < 0)
            EXPECT_EQ(gameDone, -1) << "scale " << c.scale;
        else
            EXPECT_NEAR(gameDone, c.gameFrames, 1) << "scale " << c.scale;
        EXPECT_NEAR(realDone, 60, 1) << "real time ignores scale " << c.scale;
    }
}

TEST_F(SequenceTest, StopAllFromInsideASequenceIsSafe) {
    auto& h = world().CreateObject("o").AddComponent<Holder>();
    int steps = 0, otherSteps = 0;
    h.StartSequence([](int& o) -> Sequence {
        while (true) {
            ++o;
            co_await NextFrame();
        }
    }(otherSteps));
    // Waits one frame first, so that both sequences are already running when it stops them all,
    // itself included.
    h.StartSequence([](Holder& self, int& s) -> Sequence {
        co_await NextFrame();
        ++s;
        self.StopAllSequences();
        ++s;  // the current step finishes; nothing after the next suspension runs
        co_await NextFrame();
        ++s;
    }(h, steps));
    for (int i = 0; i < 5; ++i) world().Frame(1.f / 60);
    EXPECT_EQ(steps, 2);
    // The other sequence counts once at its start and at most once a frame until the stop; the
    // bound does not depend on which of the two is resumed first.
    EXPECT_LE(otherSteps, 3);
    EXPECT_EQ(world().sequences.runningCount(), 0u);
}

TEST_F(SequenceTest, HandSteppedSequenceCanBeReplacedFromItsOwnStep) {
    Sequence current;
    std::vector<std::string> trace;
    auto second = [&]() -> Sequence {
        trace.push_back("second");
        co_return;
    };
    current = [](Sequence& slot, std::vector<std::string>& t, decltype(second)& next) -> Sequence {
        t.push_back("first");
        // Assigning to the slot must not free the frame of the coroutine that is executing, since
        // it still uses its parameters on the next line. The new sequence does not start until the
        // next Step.
        slot = next();  // replaces the sequence that is running now
        t.push_back("first goes on to its suspension");
        co_await NextFrame();
        t.push_back("never");
    }(current, trace, second);
    current.Step();
    current.Step();
    current.Step();  // finished: nothing happens
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "first goes on to its suspension", "second"}));
}

TEST_F(SequenceTest, WaitsForAnotherSequenceAndEndsWithItsComponent) {
    auto& obj = world().CreateObject("o");
    auto& h = obj.AddComponent<Holder>();
    bool after = false;
    const SequenceHandle first = h.StartSequence([]() -> Sequence { co_await WaitSeconds(0.5f); }());
    h.StartSequence([](SequenceHandle f, bool& a) -> Sequence {
        co_await WaitForSequence(f);
        a = true;
    }(first, after));
    // The first sequence waits 0.5 s, which is 30 frames: after 20 it still runs, and after 40
    // both it and the one waiting for it have ended.
    for (int i = 0; i < 20; ++i) world().Frame(1.f / 60);
    EXPECT_FALSE(after);
    for (int i = 0; i < 20; ++i) world().Frame(1.f / 60);
    EXPECT_TRUE(after);
    int ticks = 0;
    h.StartSequence([](int& t) -> Sequence {
        while (true) {
            ++t;
            co_await NextFrame();
        }
    }(ticks));
    world().Destroy(obj);
    world().Frame(1.f / 60);
    // Counted after one more frame, so the check holds whether or not the sequence gets a last
    // step while its object is being destroyed.
    const int at = ticks;
    world().Frame(1.f / 60);
    EXPECT_EQ(ticks, at);
    EXPECT_EQ(world().sequences.runningCount(), 0u);
}

TEST_F(SequenceTest, AwaitedSequenceRunsInline) {
    auto& h = world().CreateObject("o").AddComponent<Holder>();
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Sequence {
        o.push_back(2);
        co_await NextFrame();
        o.push_back(3);
    };
    h.StartSequence([](std::vector<int>& o, decltype(child)& c) -> Sequence {
        o.push_back(1);
        co_await c(o);
        o.push_back(4);
    }(order, child));
    // The awaited child starts inside StartSequence, without waiting for a frame. When it ends,
    // its parent goes on in that same frame, so a single Frame call adds both 3 and 4.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    world().Frame(1.f / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// Frames are carved from blocks as more sequences are alive at once than ever before: hundreds of
// small ones and dozens of large ones, alive together over several frames, each keep their own
// state, and their frames are used again by the next lot.
TEST_F(SequenceTest, ManySequencesAliveAtOnceEachKeepTheirOwnState) {
    Holder& h = world().CreateObject("H").AddComponent<Holder>();
    constexpr int kSmall = 700, kLarge = 40, kSteps = 3;
    // Sized once and only refilled between rounds: the sequences hold references to its elements,
    // and a resize could move them.
    std::vector<int> results(kSmall + kLarge, 0);
    for (int round = 0; round < 2; ++round) {
        std::fill(results.begin(), results.end(), 0);
        for (int i = 0; i < kSmall; ++i)
            h.StartSequence([](int id, int& out) -> Sequence {
                // Ends as id + 3*id, so sequence 5 gives 20. State shared with another sequence
                // would give some other number.
                int sum = id;
                for (int s = 0; s < kSteps; ++s) {
                    co_await NextFrame();
                    sum += id;
                }
                out = sum;
            }(i, results[std::size_t(i)]));
        for (int i = kSmall; i < kSmall + kLarge; ++i)
            h.StartSequence([](int id, int& out) -> Sequence {
                // The array is used again after the waits, so it has to live in the coroutine's
                // frame: 400 ints of 4 bytes are 1600 bytes. Its average is id, and times 4 that
                // is the same result as the small ones give.
                std::array<int, 400> own{};  // a frame of more than 1.5 KiB
                own.fill(id);
                for (int s = 0; s < kSteps; ++s) co_await NextFrame();
                out = std::accumulate(own.begin(), own.end(), 0) / int(own.size()) * (kSteps + 1);
            }(i, results[std::size_t(i)]));
        // Runs five frames where three are enough, so every sequence has ended before the results
        // are read and before the next round starts.
        for (int f = 0; f <= kSteps + 1; ++f) world().Frame(1.f / 60);
        for (int i = 0; i < kSmall + kLarge; ++i)
            ASSERT_EQ(results[std::size_t(i)], i * (kSteps + 1)) << "sequence " << i << " of round " << round;
    }
}
