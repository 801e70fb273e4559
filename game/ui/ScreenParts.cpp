/*
 * Formats numbers with thousands separators and sets the text of a named child, preferring a label
 * over a button.
 */
#include "game/ui/ScreenParts.h"

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace screen_parts {

std::string Thousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void SetText(engine::GameObject& root, const std::string& child, const std::string& text) {
    engine::GameObject* o = Object(root, child);
    if (!o) return;
    if (auto* label = o->GetComponent<engine::ui::UILabel>())
        label->text = text;
    else if (auto* button = o->GetComponent<engine::ui::UIButton>())
        button->text = text;
}

}  // namespace screen_parts
