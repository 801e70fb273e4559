#pragma once
// A scripted input track, "F:NAME,...": at frame F press the key NAME (released the frame after) or
// make the finger gesture NAME (SwipeLeft, SwipeRight, SwipeUp, SwipeDown, Tap, DoubleTap). A tap can
// be aimed, "F:Tap@XxY", at pixel X from the left and Y from the top of the window (as a screenshot
// reads), so a script can press a menu's buttons. The window and the headless back end both play it,
// so any run can be replayed from the command line.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/KeyGestures.h"

namespace engine {

struct ScriptedInput {
    int frame = 0;
    Key key = Key::None;                          // a key press, or None for a bare gesture
    std::optional<KeyGestures::Gesture> gesture;  // a bare gesture
    std::optional<Vector2> tapAt;                 // an aimed tap: pixels from the window's top-left
    // Where the aimed tap touches (touch pixels, y up), or none for the middle of the window.
    std::optional<Vector2> TouchAt(int screenHeight) const {
        if (!tapAt) return std::nullopt;
        return Vector2(tapAt->x, float(screenHeight) - tapAt->y);
    }
};

namespace InputScript {
// "10:Left,20:Space,30:DoubleTap" -> entries in frame order; false (out untouched) on a bad entry.
bool Parse(const std::string& text, std::vector<ScriptedInput>& out);
// Key by name: "Left", "Space", "Escape", "A", "7", "F11" (any case); Key::None when unknown.
Key KeyByName(const std::string& name);
// Gesture by name: "SwipeLeft", "swipe-left", "Tap", "double_tap" (any case); none when unknown.
std::optional<KeyGestures::Gesture> GestureByName(const std::string& name);
}  // namespace InputScript

}  // namespace engine
