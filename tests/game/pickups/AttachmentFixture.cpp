/*
 * Sets up the whole game scene for attachment tests and drives it from the menu into a run and
 * back. SetUp caches the character and its attachment collection, which the helpers and tests rely
 * on afterwards. Waiting is done by stepping frames until a condition holds, with a limit so that
 * a stuck state fails the test.
 */
#include "game/pickups/AttachmentFixture.h"

#include <cmath>

#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/track/Track.h"
#include "game/ui/UIScreenController.h"

void AttachmentFixture::SetUp() {
    // The base set-up comes first because it provides the game that the next lines read.
    GameSceneFixture::SetUp();
    character = game->character.get();
    ASSERT_NE(character, nullptr);
    attachments = game->Attachment();
    ASSERT_NE(attachments, nullptr);
}

void AttachmentFixture::HoldLevelSpeed(float speed) {
    game->speed.min = game->speed.max = speed;
    game->currentSpeedInfo.min = game->currentSpeedInfo.max = speed;
}

void AttachmentFixture::StartRun(float settle) {
    headless().Tap();
    ASSERT_TRUE(RunUntil([&] { return game->characterState.get() == game->running.get(); }, 10));
    if (settle > 0) StepSeconds(settle);
}

void AttachmentFixture::KeepTheWayClear() {
    headless().beforeFrame = [this] {
        Character* c = Character::Instance();
        Track* track = Track::Instance();
        if (!c || !track) return;
        track->LayEmptyPieces(c->z - 100, 4000);
        c->stopColliding = true;
    };
}

void AttachmentFixture::BackToMenu() {
    game->StartTopMenu();
    if (UIScreenController* ui = UIScreenController::Instance()) ui->ShowMainMenu();
    ASSERT_TRUE(RunUntil([&] { return game->IsInTopMenu.Value(); }, 2));
    StepSeconds(0.3f);
}

bool AttachmentFixture::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    // Rounds up so that a part of a frame still counts: 1 second at 0.3 seconds a frame allows 4
    // frames.
    const int frames = int(std::ceil(maxSeconds / headless().frameTime));
    return headless().RunUntil(condition, frames);
}
