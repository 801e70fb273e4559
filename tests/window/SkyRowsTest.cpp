// The sky is drawn only over the rows where its gradient can leave the clear colour. The rows left
// out must hold no pixel whose view ray reaches the gradient, or the sky would lose its lowest band;
// checked against the sky shader's own sum at every pixel of a small picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/SkyRows.h"

using namespace engine;
using namespace engine::gl;

namespace {

constexpr int kWidth = 160, kHeight = 90;

// The gradient's share at a pixel, as the sky's fragment shader works it out.
double GradientAt(const Matrix4& inverse, float skyOffset, int column, int row) {
    const float x = (float(column) + 0.5f) / float(kWidth) * 2.f - 1.f;
    const float y = (float(row) + 0.5f) / float(kHeight) * 2.f - 1.f;
    const Vector4 a = inverse * Vector4(x, y, -1, 1), b = inverse * Vector4(x, y, 1, 1);
    const glm::dvec3 ray = glm::dvec3(Vector3(b) / b.w - Vector3(a) / a.w);
    const double up = ray.y / glm::length(ray);
    return std::clamp((up + 0.02 - double(skyOffset)) / 0.32, 0.0, 1.0);
}

// clang-format off
struct View { const char* name; float pitch; float roll; float fieldOfView; float skyOffset; bool cut; };
const View kViews[] = {
    {"the run's camera, looking down", 20.f,   0.f, 60.f, 0.00f, true},
    {"raised gradient",                20.f,   0.f, 60.f, 0.15f, true},
    {"level, wide",                     0.f,   0.f, 90.f, 0.00f, true},
    {"looking up",                    -35.f,   0.f, 60.f, 0.00f, false},
    {"straight down",                  89.f,   0.f, 40.f, 0.00f, true},
    {"rolled",                         20.f,  10.f, 60.f, 0.00f, false},
    {"upside down",                   180.f,   0.f, 60.f, 0.00f, true},
};
// clang-format on

Matrix4 ViewProjection(const View& v) {
    Matrix4 turn = glm::rotate(Matrix4(1), glm::radians(v.roll), Vector3(0, 0, 1));
    turn = glm::rotate(Matrix4(1), glm::radians(v.pitch), Vector3(1, 0, 0)) * turn;
    const Vector3 eye(-15, 33, 1000);
    const Vector3 forward(turn * Vector4(0, 0, 1, 0)), up(turn * Vector4(0, 1, 0, 0));
    const Matrix4 view = glm::lookAtLH(eye, eye + forward, up);
    return glm::perspectiveLH_NO(glm::radians(v.fieldOfView), float(kWidth) / kHeight, 0.3f, 1000.f) * view;
}

}  // namespace

TEST(SkyRowsTest, RowsLeftOutHoldOnlyTheClearColour) {
    for (const View& v : kViews) {
        const Matrix4 inverse = glm::inverse(ViewProjection(v));
        const RowRange rows = SkyRows(inverse, SkyGradientBase(v.skyOffset), kHeight);
        ASSERT_LE(0, rows.first) << v.name;
        ASSERT_LE(rows.first, rows.last) << v.name;
        ASSERT_LE(rows.last, kHeight) << v.name;
        int lowest = kHeight, highest = -1;
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column)
                if (GradientAt(inverse, v.skyOffset, column, row) > 0) {
                    lowest = std::min(lowest, row);
                    highest = std::max(highest, row);
                }
        if (highest >= 0) {
            EXPECT_LE(rows.first, lowest) << v.name;
            EXPECT_GT(rows.last, highest) << v.name;
            // Within a row or two of the rows that need it (the margin), not the whole picture.
            if (v.cut) EXPECT_GE(rows.first, lowest - 2) << v.name;
        }
        EXPECT_EQ(v.cut, rows.first > 0 || rows.last < kHeight) << v.name;
    }
}

TEST(SkyRowsTest, UnusableViewsGetEveryRow) {
    const RowRange none = SkyRows(Matrix4(0), 0.f, kHeight);
    EXPECT_EQ(0, none.first);
    EXPECT_EQ(kHeight, none.last);
    const RowRange empty = SkyRows(glm::inverse(ViewProjection(kViews[0])), 0.f, 0);
    EXPECT_EQ(0, empty.last - empty.first);
}
