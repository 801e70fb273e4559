#pragma once
// The slide-in panel for a record worth telling: two lines. Its widgets are found by their objects' names
// under the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
}  // namespace engine::ui

class UISlideInBrag : public UISlideIn {
    ENGINE_COMPONENT(UISlideInBrag, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> firstLine;
    engine::Ref<engine::ui::UILabel> secondLine;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _firstLineName = "FirstLine";
    std::string _secondLineName = "SecondLine";
};
