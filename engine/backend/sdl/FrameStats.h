#pragma once

#include <string>
#include <vector>

namespace engine::sdl {

// Frame times of a windowed session, kept whole so the percentiles printed by
// --stats are exact. A frame's time is its work: events, the world's frame,
// audio, drawing and the buffer swap (which waits for the display when vsync
// is on), without the sleep that holds the rate at 60 frames a second. Capacity is reserved up front so
// recording a frame does not allocate in the steady state of a normal-length session.
class FrameStats {
public:
    FrameStats() { _times.reserve(1 << 16); }

    void Add(float seconds) { _times.push_back(seconds); }
    size_t Count() const { return _times.size(); }
    // Nearest-rank percentile in seconds (p in 0..100); 0 with no frames.
    float Percentile(float p) const;
    // "frames N, frame time p50 A ms, p95 B ms, p99 C ms"
    std::string Summary() const;

private:
    std::vector<float> _times;
};

}  // namespace engine::sdl
