#include "engine/core/Input.h"

namespace engine {

void Input::EndFrame() {
    _down.fill(false);
    _up.fill(false);
    _mouseDown = _mouseUp = false;
    // Touches that ended are gone; the rest become stationary until the back end says otherwise.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    });
    for (auto& t : _touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = Vector2(0);
    }
}

void Input::PressKey(Key k) {
    if (!_held[int(k)]) _down[int(k)] = true;
    _held[int(k)] = true;
}

void Input::ReleaseKey(Key k) {
    if (_held[int(k)]) _up[int(k)] = true;
    _held[int(k)] = false;
}

void Input::SetMouse(Vector2 position, bool held) {
    _mousePosition = position;
    if (held && !_mouseHeld) _mouseDown = true;
    if (!held && _mouseHeld) _mouseUp = true;
    _mouseHeld = held;
}

}  // namespace engine
