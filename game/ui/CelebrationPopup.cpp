#include "game/ui/CelebrationPopup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/data/RewardManager.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(CelebrationPopup);

void CelebrationPopup::Show() {
    UIBaseScreen::Show();
    const std::size_t boxes = RewardManager::Instance().queue.size();
    if (engine::Transform* t = transform().Find("Text")) {
        if (engine::ui::UILabel* label = t->gameObject().GetComponentInChildren<engine::ui::UILabel>(true))
            label->text = boxes == 1 ? "You found a mystery box!"
                                     : "You found " + std::to_string(boxes) + " mystery boxes!";
    }
}

void CelebrationPopup::Collect() {
    RewardManager::Instance().queue.clear();
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && screens->GetCurrentPopupName() == "CelebrationPopup")
        screens->ClosePopup();
}

bool CelebrationPopup::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation != "Collect") return false;
    Collect();
    return true;
}
