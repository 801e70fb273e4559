#pragma once
// The slide-in panel for something went wrong: the message. Its widgets are found by their objects' names
// under the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
}  // namespace engine::ui

class UISlideInErrorMessage : public UISlideIn {
    ENGINE_COMPONENT(UISlideInErrorMessage, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> messageLabel;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _messageLabelName = "Message";
};
