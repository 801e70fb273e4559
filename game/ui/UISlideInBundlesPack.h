#pragma once
// The slide-in panel for a bundle pack was bought: its name and icon. Its widgets are found by their objects'
// names under the panel (authored, with defaults), so the panel's layout is content only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UISlideIn.h"

namespace engine::ui {
class UILabel;
class UISprite;
}  // namespace engine::ui

class UISlideInBundlesPack : public UISlideIn {
    ENGINE_COMPONENT(UISlideInBundlesPack, UISlideIn)
public:
    engine::Ref<engine::ui::UILabel> _packNameLabel;
    engine::Ref<engine::ui::UISprite> _iconPack;

    void Load(const nlohmann::json& data) override;
    void Awake() override;

private:
    std::string _packNameLabelName = "PackName";
    std::string _iconPackName = "PackIcon";
};
