// The callback list under the changes its own handlers make while it runs: removals at once,
// additions from the next call, and a running handler that stays intact however many handlers it
// adds (it runs where it is stored; under the sanitizers a moved handler would be caught here).
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::EventHandle;

TEST(EventTest, RemovalsCountAtOnceAndAdditionsFromTheNextCall) {
    Event<> event;
    std::vector<std::string> calls;
    EventHandle second = 0, self = 0;
    self = event.Add([&] {
        calls.push_back("first");
        event.Remove(self);    // itself: this call still ends normally
        event.Remove(second);  // a later one: not called this time
        event.Add([&] { calls.push_back("added"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Add([&] { calls.push_back("third"); });
    EXPECT_EQ(event.Count(), 3u);

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(event.Count(), 2u) << "third, and the one added during the call";
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"})) << "in the order they were added";

    event.Add([&] {
        calls.push_back("clearing");
        event.Clear();
    });
    event.Add([&] { calls.push_back("never"); });
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added", "clearing"}));
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, ARunningHandlerStaysIntactWhileItAddsManyAndCallsTheListAgain) {
    Event<int> event;
    std::array<int, 16> big{};  // a capture too large to sit inside the callable
    std::iota(big.begin(), big.end(), 1);
    int sum = 0, nested = 0, late = 0;
    event.Add([&, big](int depth) {
        for (int i = 0; i < 200; ++i) event.Add([&](int) { ++late; });
        if (depth == 0) event.Invoke(1);  // the list called again from inside itself
        sum += std::accumulate(big.begin(), big.end(), 0);
        if (depth == 1) ++nested;
    });
    event.Invoke(0);
    EXPECT_EQ(sum, 2 * 136) << "both calls read the handler's own captures after adding";
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(late, 0) << "those added during the calls wait for the next one";
    EXPECT_EQ(event.Count(), 401u);
    event.Invoke(2);
    EXPECT_EQ(late, 400);
}
