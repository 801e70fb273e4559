#include "game/run/CameraView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegrees = 57.29577951308232f;

// Below 1 (portrait) the design's base ÷ aspect; from 1 on (square and landscape) the square's view.
float Divisor(float aspect) { return std::min(aspect > 0 ? aspect : 1.f, 0.75f); }
}  // namespace

float CameraView::VerticalFov(float base, float aspect) { return base / Divisor(aspect); }

float CameraView::BaseFov(float verticalFov, float aspect) { return verticalFov * Divisor(aspect); }

float CameraView::HorizontalFov(float verticalFov, float aspect) {
    return 2.f * std::atan(std::tan(verticalFov / kDegrees / 2.f) * aspect) * kDegrees;
}
