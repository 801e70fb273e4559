#pragma once
// Puts the selected language's text for `key` (a LanguageKey name) on the label or button of its
// object whenever the object is shown, so templates name their texts and never hold them. The
// template's own text stays only as what the designer sees; an unknown key leaves it with a warning.
#include <initializer_list>
#include <string>

#include "engine/core/Component.h"
#include "game/text/LanguageKey.h"

class UILocalizedText : public engine::Component {
    ENGINE_COMPONENT(UILocalizedText, engine::Component)
public:
    UILocalizedText() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }

    std::string key;

    // The text of `key` with "{0}", "{1}", ... replaced by the arguments in order.
    static std::string Format(LanguageKey key, std::initializer_list<std::string> args);

    // Reads the text again (after a change of language).
    void Refresh();

    void Load(const nlohmann::json& data) override;
    void OnEnable() override { Refresh(); }
};
