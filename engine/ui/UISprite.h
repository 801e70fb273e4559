#pragma once

#include <string>

#include "engine/ui/UIWidget.h"

namespace engine::ui {

// A coloured quad standing for a sprite of the given name (the game draws
// its sprites as flat colours, so the name is kept for the screens that
// switch sprites and drawn only as its colour).
class UISprite : public UIWidget {
    ENGINE_COMPONENT(UISprite, UIWidget)
  public:
    std::string spriteName;

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;
};

}  // namespace engine::ui
