/*
 * Plays queued gestures as one synthetic touch per call of Next. The front of the queue and _step
 * together fix which moment comes next, so a call must be made once per frame for the phases to
 * land on successive frames.
 */
#include "engine/core/KeyGestures.h"

namespace engine {

std::optional<KeyGestures::Gesture> KeyGestures::ForKey(Key key) {
    switch (key) {
        case Key::Left:
        case Key::A: return Gesture::SwipeLeft;
        case Key::Right:
        case Key::D: return Gesture::SwipeRight;
        case Key::Up:
        case Key::W: return Gesture::SwipeUp;
        case Key::Down:
        case Key::S: return Gesture::SwipeDown;
        case Key::Space: return Gesture::DoubleTap;
        default: return std::nullopt;
    }
}

std::optional<Touch> KeyGestures::Next(int screenWidth, int screenHeight) {
    if (_queue.empty()) return std::nullopt;
    const Gesture g = _queue.front().gesture;
    // On a screen 720 high, a scripted point (200, 650) becomes touch position (200, 70).
    const std::optional<Vector2> at = _queue.front().at;
    // Touch y grows upwards; a scripted point is read like a screenshot, y down.
    const Vector2 centre =
        at ? Vector2(at->x, static_cast<float>(screenHeight) - at->y)
           : Vector2(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f);
    // Horizontal swipes are measured by height too: 720 gives 180 pixels.
    const float d = static_cast<float>(screenHeight) * kSwipeFraction;
    Touch t;
    t.fingerId = kFingerId;
    t.position = centre;
    int steps = 3;
    if (g == Gesture::DoubleTap || g == Gesture::Tap) {
        // began, ended (twice for a double tap: two taps one frame apart, well inside any double-tap window)
        steps = g == Gesture::Tap ? 2 : 4;
        // A double tap runs through steps 0 to 3 as Began, Ended, Began, Ended.
        t.phase = (_step % 2 == 0) ? Touch::Phase::Began : Touch::Phase::Ended;
    } else {
        Vector2 dir(0);
        if (g == Gesture::SwipeLeft) dir = {-1, 0};
        if (g == Gesture::SwipeRight) dir = {1, 0};
        if (g == Gesture::SwipeUp) dir = {0, 1};  // touch y grows upwards
        if (g == Gesture::SwipeDown) dir = {0, -1};
        if (_step == 0) {
            t.phase = Touch::Phase::Began;
        } else if (_step == 1) {
            t.phase = Touch::Phase::Moved;
            t.position = centre + dir * d;
            t.deltaPosition = dir * d;
        } else {
            // The finger lifts where it moved to, with no delta, so the travel is reported once.
            t.phase = Touch::Phase::Ended;
            t.position = centre + dir * d;
        }
    }
    // After the last step the gesture leaves the queue and the next starts from step 0.
    if (++_step >= steps) {
        _step = 0;
        _queue.pop_front();
    }
    return t;
}

}  // namespace engine
