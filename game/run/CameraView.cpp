#include "game/run/CameraView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegrees = 57.29577951308232f;

// Narrower than 3:4 the design's base ÷ aspect; from 3:4 on (square and landscape) the 3:4 view.
float Divisor(float aspect) { return std::min(aspect > 0 ? aspect : 1.f, 0.75f); }
}  // namespace

float CameraView::VerticalFov(float base, float aspect) { return base / Divisor(aspect); }

float CameraView::BaseFov(float verticalFov, float aspect) { return verticalFov * Divisor(aspect); }

float CameraView::HorizontalFov(float verticalFov, float aspect) {
    return 2.f * std::atan(std::tan(verticalFov / kDegrees / 2.f) * aspect) * kDegrees;
}
