#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// A group of widgets that share a draw depth and an alpha: every widget below
// the panel's object draws at the panel's depth (its own depth orders it
// inside the panel) and fades with the panel, so a screen or popup is shown,
// layered and faded as one.
class UIPanel : public Component {
    ENGINE_COMPONENT(UIPanel, Component)
public:
    int depth = 0;
    float alpha = 1.f;

    void Load(const nlohmann::json& data) override;
};

}  // namespace engine::ui
