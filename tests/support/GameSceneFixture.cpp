/*
 * Boots the game scene in the base fixture's world, then finds objects by screen and child name
 * and presses them through simulated screen taps.
 */
#include "support/GameSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/run/Game.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"

void GameSceneFixture::SetUp() {
    WorldFixture::SetUp();
    CommandLine options;
    options.headless = true;
    options.skipTutorial = true;  // these runs start on the ordinary track
    // Runs after the defaults are set and before Boot reads them, so an override can change
    // either.
    BootOptions(options);
    ASSERT_TRUE(Boot(world(), options));
    ui = UIScreenController::Instance();
    game = Game::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(game, nullptr);
}

engine::GameObject* GameSceneFixture::Child(const std::string& screen, const std::string& child) {
    // A failed assertion in SetUp can leave the controller null, hence the check.
    UIBaseScreen* s = ui ? ui->GetScreenFromCache(screen) : nullptr;
    engine::Transform* t = s ? s->transform().Find(child) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

bool GameSceneFixture::TapButton(engine::GameObject* button, int frames) {
    engine::ui::UIButton* b = button ? button->GetComponent<engine::ui::UIButton>() : nullptr;
    if (!b) return false;
    engine::ui::UIWidget::Context context{world().input.screenWidth, world().input.screenHeight, nullptr};
    const auto r = b->ScreenRect(context);
    headless().Tap({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    Step(frames);
    // True says only that the tap was sent and the frames ran, not that the button reacted.
    return true;
}
