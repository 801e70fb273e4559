/*
 * Reads a panel's draw depth and alpha from its JSON data.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/Json.h"

namespace engine::ui {

void UIPanel::Load(const nlohmann::json& data) {
    JsonRead(data, "depth", depth);
    JsonRead(data, "alpha", alpha);
}

}  // namespace engine::ui
