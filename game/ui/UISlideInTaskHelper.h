#pragma once
// The slide-in panel for a mission was completed: its completion text. Its widgets are found by their
// objects' names under the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
}  // namespace engine::ui

class UISlideInTaskHelper : public UISlideIn {
    ENGINE_COMPONENT(UISlideInTaskHelper, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> line1;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _line1Name = "Line1";
};
