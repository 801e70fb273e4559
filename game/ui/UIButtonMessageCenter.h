#pragma once
// A button that broadcasts a free operation name (`functionName`) to the message hub.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UIBasicButton.h"

class UIButtonMessageCenter : public UIBasicButton {
    ENGINE_COMPONENT(UIButtonMessageCenter, UIBasicButton)
public:
    std::string functionName;
    engine::Ref<engine::GameObject> target;

    void Send() override;
    void Load(const nlohmann::json& data) override;
};
