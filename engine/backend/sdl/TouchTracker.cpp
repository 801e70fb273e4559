/*
 * Queues pointer events as they come and replays them into the list of live touches once per
 * frame. NextFrame first ages last frame's touches, then applies events until one concerns a
 * finger that has already begun or ended in this frame. What is left in the queue waits for the
 * next call.
 */
#include "engine/backend/sdl/TouchTracker.h"

#include <algorithm>

namespace engine::sdl {

void TouchTracker::Push(int fingerId, Action action, Vector2 position) {
    _events.push_back({fingerId, action, position});
}

// The pointer goes stale when _live grows or shrinks.
Touch* TouchTracker::Live(int finger) {
    for (Touch& t : _live) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

void TouchTracker::Clear() {
    _events.clear();
    _live.clear();
}

const std::vector<Touch>& TouchTracker::NextFrame(const Touch* extraFirst) {
    // Last frame's ends are gone; the others hold still until an event says otherwise.
    std::erase_if(_live, [](const Touch& t) {
        return t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    });
    for (Touch& t : _live) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    std::vector<int>& changed = _changed;
    changed.clear();
    while (!_events.empty()) {
        const Event e = _events.front();
        // Stops the whole queue, not just this finger, so events of different fingers keep their
        // order. Down and Up queued together give Began now and Ended on the next call.
        if (std::find(changed.begin(), changed.end(), e.finger) != changed.end()) break;
        _events.pop_front();
        Touch* t = Live(e.finger);
        switch (e.action) {
            case Action::Down:
                if (t) break;  // already down: a repeated press
                _live.push_back({});
                t = &_live.back();
                t->fingerId = e.finger;
                t->phase = Touch::Phase::Began;
                t->position = e.position;
                changed.push_back(e.finger);
                break;
            case Action::Move:
                if (!t) break;
                if (t->phase != Touch::Phase::Began) {
                    // Moves from x 10 to 13 and then 18 add 3 and 5, a delta of 8.
                    t->deltaPosition += e.position - t->position;
                    t->phase = Touch::Phase::Moved;
                }
                t->position = e.position;
                break;
            case Action::Up:
            case Action::Cancel:
                if (!t) break;
                if (t->phase == Touch::Phase::Moved) {
                    // Show the last move, end on the next frame.
                    _events.push_front(e);
                    // Marking the finger makes the loop stop at the event just put back; next
                    // frame the touch is Stationary again, so the Up goes through.
                    changed.push_back(e.finger);
                    break;
                }
                t->phase = e.action == Action::Up ? Touch::Phase::Ended : Touch::Phase::Canceled;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                changed.push_back(e.finger);
                break;
        }
    }
    // The extra touch joins only this copy, never _live, so it is not carried into later frames.
    _frame.clear();
    if (extraFirst) _frame.push_back(*extraFirst);
    _frame.insert(_frame.end(), _live.begin(), _live.end());
    return _frame;
}

}  // namespace engine::sdl
