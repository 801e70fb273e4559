/*
 * Sorts a copy of the recorded times for each percentile and formats three of them as one line in
 * milliseconds.
 */
#include "engine/backend/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::sdl {

float FrameStats::Percentile(float p) const {
    if (_times.empty()) return 0.0f;
    std::vector<float> sorted = _times;
    std::sort(sorted.begin(), sorted.end());
    const float clamped = std::clamp(p, 0.0f, 100.0f);
    // With 10 frames, p95 gives rank ceil(9.5) = 10, index 9; p0 gives rank 0, held at index 0.
    const auto rank = static_cast<size_t>(std::ceil(clamped / 100.0f * static_cast<float>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::string FrameStats::Summary() const {
    char text[160];
    std::snprintf(text, sizeof text, "frames %zu, frame time p50 %.2f ms, p95 %.2f ms, p99 %.2f ms",
                  _times.size(), Percentile(50) * 1000.0f, Percentile(95) * 1000.0f,
                  Percentile(99) * 1000.0f);
    return text;
}

}  // namespace engine::sdl
