#include "game/ui/GameOverScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/scoring/GameStats.h"
#include "game/ui/MainScreen.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(GameOverScreen);

void GameOverScreen::SetText(const char* child, const std::string& text) {
    engine::Transform* t = transform().Find(child);
    if (!t) return;
    if (engine::ui::UILabel* label = t->gameObject().GetComponentInChildren<engine::ui::UILabel>(true))
        label->text = text;
}

void GameOverScreen::SetupBeforeChest() {
    _afterChest = false;
    GameStats& stats = GameStats::Instance();
    SetText("Score", std::to_string(stats.score.value()));
    SetText("Coins", std::to_string(stats.coins.value()));
    SetText("Meters", UILocalizedText::Format(LanguageKey::GAMEOVER_UI_METERS_VALUE,
                                              {std::to_string(int(stats.meters + 0.5f))}));
    for (engine::ui::UIButton* b : gameObject().GetComponentsInChildren<engine::ui::UIButton>(true))
        b->interactable = false;
}

void GameOverScreen::SetupAfterChest() {
    _afterChest = true;
    for (engine::ui::UIButton* b : gameObject().GetComponentsInChildren<engine::ui::UIButton>(true))
        b->interactable = true;
}

bool GameOverScreen::ReceiveMessage(std::string_view operation, engine::GameObject* sender) {
    if (operation == "StartGame") {
        MainScreen::StartGame();
        return true;
    }
    return false;
}
