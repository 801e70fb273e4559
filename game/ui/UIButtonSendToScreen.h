#pragma once
// A button that asks its own screen or popup to do something ("EXit", "Close", "StartGame", ...):
// the operation name goes to the nearest screen above the button, which knows what it means. The
// screens keep their behaviour, the templates only say which button does what.
#include <string>

#include "game/ui/UIBasicButton.h"

class UIButtonSendToScreen : public UIBasicButton {
    ENGINE_COMPONENT(UIButtonSendToScreen, UIBasicButton)
public:
    std::string functionName;

    void Send() override;
    void Load(const nlohmann::json& data) override;
};
