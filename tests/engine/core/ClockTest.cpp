#include <gtest/gtest.h>

#include "engine/core/Time.h"

// The clocks count fixed 1/60 s steps for as long as a process runs: ten seconds of frames are ten
// seconds late in a long session too (a float clock gains or loses whole percents, then stops).
TEST(ClockTest, TenSecondsOfFramesAreTenSecondsAtAnyAge) {
    // clang-format off
    const double starts[] = {0, 3600, 200 * 90.0, 524288, 40e6 / 60, 1e8};
    // clang-format on
    for (double start : starts) {
        engine::Clock clock;
        clock.time = clock.unscaledTime = start;
        for (int i = 0; i < 600; ++i) clock.Advance(1.f / 60.f);
        EXPECT_NEAR(clock.time - start, 10.0, 1e-5) << start;
        EXPECT_NEAR(clock.unscaledTime - start, 10.0, 1e-5) << start;
    }
}
