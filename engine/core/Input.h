#pragma once
// Input as the game sees it: the touches of this frame (the game reads the first), keys that went
// down or up this frame, the mouse button release, and the screen size. Back ends fill it before each
// frame (the SDL one maps keys and mouse to touches as well); tests script it directly.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// clang-format off
enum class Key : std::uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down, Space, Return, Escape, Home, Tab, Backspace, F1, F2, F11, F12,
    Count
};
// clang-format on

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Phase phase = Phase::Began;
    Vector2 position{0};       // pixels, y grows upwards
    Vector2 deltaPosition{0};  // movement since the previous frame
};

class Input {
public:
    // Clears the per-frame edges; called by the world at the end of every frame.
    void EndFrame();

    // --- what the game reads
    int touchCount() const { return int(_touches.size()); }
    const Touch& GetTouch(int i) const { return _touches.at(i); }
    bool GetKey(Key k) const { return _held[int(k)]; }
    bool GetKeyDown(Key k) const { return _down[int(k)]; }
    bool GetKeyUp(Key k) const { return _up[int(k)]; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _mouseUp; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _mouseDown; }
    bool GetMouseButton(int button) const { return button == 0 && _mouseHeld; }
    Vector2 mousePosition() const { return _mousePosition; }
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 0;  // dots per inch of the display; 0 when the back end cannot tell
    float aspect() const { return screenHeight > 0 ? float(screenWidth) / float(screenHeight) : 1.f; }

    // --- what back ends and tests write
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void SetTouches(std::vector<Touch> touches) { _touches = std::move(touches); }
    // This frame's one touch, in place of the others (the list keeps its room: no allocation).
    void SetTouch(const Touch& t) {
        _touches.clear();
        _touches.push_back(t);
    }
    void AddTouch(const Touch& t) { _touches.push_back(t); }
    void SetMouse(Vector2 position, bool held);

private:
    std::vector<Touch> _touches;
    std::array<bool, std::size_t(Key::Count)> _held{}, _down{}, _up{};
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    Vector2 _mousePosition{0};
};

}  // namespace engine
