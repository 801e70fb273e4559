#pragma once

#include <deque>
#include <vector>

#include "engine/core/Input.h"

namespace engine::sdl {

// Turns the window's pointer events (mouse button and motion, real fingers)
// into the per-frame touch list the game reads. Events arrive between frames
// in any number; a frame shows each finger in one phase only, so a press and
// release that land in the same frame are spread over two frames (the game
// must see the touch begin before it ends) and a quick double click stays two
// taps. Moves within a frame add up into one Moved with the summed delta.
class TouchTracker {
public:
    enum class Action { Down, Move, Up, Cancel };

    // Positions in pixels, y up.
    void Push(int fingerId, Action action, Vector2 position);
    // The touches of the next frame, oldest finger first; `extraFirst` (a
    // synthetic gesture) goes in front when given.
    // The list is kept by the tracker (valid until the next call), so a quiet frame allocates nothing.
    const std::vector<Touch>& NextFrame(const Touch* extraFirst = nullptr);
    bool AnyDown() const { return !_live.empty(); }
    void Clear();

    // The mouse's finger id (real fingers get ids from 1 up).
    static constexpr int kMouseFinger = 0;

private:
    struct Event {
        int finger;
        Action action;
        Vector2 position;
    };
    Touch* Live(int finger);

    std::deque<Event> _events;
    std::vector<Touch> _live;
    std::vector<Touch> _frame;
    std::vector<int> _changed;  // fingers that began or ended this frame
};

}  // namespace engine::sdl
