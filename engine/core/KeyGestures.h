#pragma once

#include <deque>
#include <optional>

#include "engine/core/Input.h"

namespace engine {

// Turns keys into the finger gestures a phone player would make, so the game
// only ever reads touches: an arrow (or WASD) is a short swipe from the middle
// of the screen, Space is a double tap. Both back ends use it: the window for
// keys a person presses, either back end for a scripted input track. Each gesture is a few frames long
// (began, moved, ended); gestures queued while one is playing follow it in
// order, so two quick presses make two swipes.
class KeyGestures {
public:
    enum class Gesture { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, DoubleTap, Tap };

    // The gesture a key stands for, if any.
    static std::optional<Gesture> ForKey(Key key);

    // Queues a gesture; `at` (window pixels from the top-left corner, as a screenshot shows them) is
    // where the finger lands, the middle of the screen when left out.
    void Queue(Gesture gesture, std::optional<Vector2> at = std::nullopt) { _queue.push_back({gesture, at}); }
    bool Busy() const { return !_queue.empty(); }
    void Clear() {
        _queue.clear();
        _step = 0;
    }

    // The synthetic first touch for this frame (none when idle); advances one step.
    std::optional<Touch> Next(int screenWidth, int screenHeight);

    // Fraction of the screen height a key swipe travels.
    static constexpr float kSwipeFraction = 0.25f;
    // Finger id of the synthetic touch, apart from real fingers and the mouse.
    static constexpr int kFingerId = 99;

private:
    struct Queued {
        Gesture gesture;
        std::optional<Vector2> at;
    };
    std::deque<Queued> _queue;
    int _step = 0;
};

}  // namespace engine
