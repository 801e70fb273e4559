#pragma once
// A scripted input track, "F:NAME,...": at frame F press the key NAME (released the frame after) or
// make the finger gesture NAME (SwipeLeft, SwipeRight, SwipeUp, SwipeDown, Tap, DoubleTap), in the
// middle of the screen or, as "Tap@X:Y", at window pixel (X, Y) counted from the top-left corner (a
// click on a button seen in a screenshot). The window and the headless back end both play it, so
// any run, menus included, can be replayed from the command line.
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
    std::optional<Vector2> at;                    // where the gesture starts (window pixels, y down)
};

namespace InputScript {
// "10:Left,20:Space,30:DoubleTap,40:Tap@200:650" -> entries in frame order; false (out untouched) on a bad
// entry.
bool Parse(const std::string& text, std::vector<ScriptedInput>& out);
// Key by name: "Left", "Space", "Escape", "A", "7", "F11" (any case); Key::None when unknown.
Key KeyByName(const std::string& name);
// Gesture by name: "SwipeLeft", "swipe-left", "Tap", "double_tap" (any case); none when unknown.
std::optional<KeyGestures::Gesture> GestureByName(const std::string& name);
}  // namespace InputScript

}  // namespace engine
