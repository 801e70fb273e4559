/*
 * Looks up text by key and writes it to the widgets on the same object each time the component is
 * enabled. Format is a separate static helper for texts with numbered placeholders.
 */
#include "game/ui/UILocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/text/Strings.h"

ENGINE_REGISTER_COMPONENT(UILocalizedText);

void UILocalizedText::Load(const nlohmann::json& data) { engine::JsonRead(data, "key", key); }

void UILocalizedText::Refresh() {
    if (key.empty()) return;
    if (!ParseLanguageKey(key)) {
        engine::Log::Warning(gameObject().name + ": \"" + key +
                             "\" is no text key; the template's text stays");
        // An empty key makes later calls return at the top, so the warning is not repeated each
        // time the object is shown.
        key.clear();  // said once
        return;
    }
    const std::string& text = Strings::Instance().Get(std::string_view(key));
    if (engine::ui::UILabel* label = gameObject().GetComponent<engine::ui::UILabel>()) label->text = text;
    if (engine::ui::UIButton* button = gameObject().GetComponent<engine::ui::UIButton>()) button->text = text;
}

std::string UILocalizedText::Format(LanguageKey key, std::initializer_list<std::string> args) {
    std::string text = Strings::Instance().Get(key);
    int index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search resumes after the inserted text, so an argument containing its own mark
        // cannot loop forever. "{0} of {1}" with "3" and "10" becomes "3 of {1}", then "3 of 10".
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}
