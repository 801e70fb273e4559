/*
 * Binds a name label and an icon sprite to a slide-in panel, then lets the base Awake record the
 * layout and park the card. The names are used only in Awake, so Load has to come first.
 */
#include "game/ui/UISlideInBundlesPack.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

ENGINE_REGISTER_COMPONENT(UISlideInBundlesPack);

void UISlideInBundlesPack::Load(const nlohmann::json& data) {
    UISlideIn::Load(data);
    engine::JsonRead(data, "_packNameLabel", _packNameLabelName);
    engine::JsonRead(data, "_iconPack", _iconPackName);
}

void UISlideInBundlesPack::Awake() {
    _packNameLabel = Child<engine::ui::UILabel>(_packNameLabelName);
    _iconPack = Child<engine::ui::UISprite>(_iconPackName);
    UISlideIn::Awake();
}
