#pragma once
// The slide-in panel for a tip about the week's top run. Its widgets are found by their objects' names under
// the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
}  // namespace engine::ui

class UISlideInTopRunTip : public UISlideIn {
    ENGINE_COMPONENT(UISlideInTopRunTip, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> _tipLabel;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _tipLabelName = "Tip";
};
