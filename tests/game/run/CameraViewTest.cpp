// The camera's view angles from a base field of view: portrait screens keep base ÷ aspect; from
// 3:4 on the vertical view stays what 3:4 shows and wider screens see more at the sides.
#include <gtest/gtest.h>

#include "game/run/CameraView.h"

TEST(CameraView, VerticalAndHorizontalAnglesPerAspect) {
    struct Case {
        const char* screen;
        float aspect, base, vertical, horizontal;
    };
    // clang-format off
    const Case cases[] = {
        {"9:16 menu",     9.f / 16,  43,  76.44f,  47.79f},
        {"9:16 running",  9.f / 16,  60, 106.67f,  74.15f},
        {"9:16 helmet",   9.f / 16,  70, 124.44f,  93.76f},
        {"3:4 running",   3.f / 4,   60,  80.00f,  64.37f},
        {"4:3 running",   4.f / 3,   60,  80.00f,  96.42f},
        {"16:9 menu",     16.f / 9,  43,  57.33f,  88.37f},
        {"16:9 running",  16.f / 9,  60,  80.00f, 112.33f},
        {"16:9 helmet",   16.f / 9,  70,  93.33f, 124.09f},
        {"21:9 running",  21.f / 9,  60,  80.00f, 125.89f},
    };
    // clang-format on
    for (const Case& c : cases) {
        const float v = CameraView::VerticalFov(c.base, c.aspect);
        EXPECT_NEAR(v, c.vertical, 0.01f) << c.screen;
        EXPECT_NEAR(CameraView::HorizontalFov(v, c.aspect), c.horizontal, 0.01f) << c.screen;
        EXPECT_NEAR(CameraView::BaseFov(v, c.aspect), c.base, 1e-4f) << c.screen << ": back to the base";
    }
    EXPECT_FLOAT_EQ(CameraView::VerticalFov(60, 0), 80.f) << "an unknown aspect counts as square";
}
