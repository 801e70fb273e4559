#include "support/GameSceneFixture.h"

#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"

void GameSceneFixture::SetUp() {
    WorldFixture::SetUp();
    CommandLine options;
    options.headless = true;
    options.skipTutorial = true;  // these runs start on the ordinary track
    BootOptions(options);
    ASSERT_TRUE(Boot(world(), options));
    ui = UIScreenController::Instance();
    game = Game::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(game, nullptr);
}
