// The follow camera on the real scene: it keeps the runner in view through every flight, granted
// at the start of a run or picked up, and comes back to its running height after a station's stairs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/pickups/CharacterAttachmentGrant.h"
#include "game/run/Character.h"
#include "game/run/CharacterCamera.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "support/WorldFixture.h"

class CameraFollowTest : public WorldFixture {
protected:
    void BootScene() {
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(Boot(world(), options));
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
    }
    engine::Vector3 CameraAt() const { return CharacterCamera::Instance()->transform().position(); }
    Game* game = nullptr;
};

TEST_F(CameraFollowTest, TheCameraFollowsEveryGrantedFlight) {
    for (const char* kind : {"jetpack", "headstart", "pogo"}) {
        SCOPED_TRACE(kind);
        RestartWorld();
        BootScene();
        ASSERT_TRUE(CharacterAttachmentGrant::Request(kind));
        headless().Tap();
        // The flight starts with the run: the state that follows the intro is not the running one.
        ASSERT_TRUE(headless().RunUntil(
            [&] { return game->characterState && game->characterState.get() != game->running.get(); }, 900));
        const Character* c = game->character.get();
        // The take-off blends the camera from where it was into the follow pose over the first two seconds.
        StepSeconds(2.f);
        for (int step = 0; step < 4; ++step) {
            const float cameraZ = CameraAt().z, runnerZ = c->z;
            StepSeconds(0.5f);
            EXPECT_NEAR(CameraAt().z - cameraZ, c->z - runnerZ, 0.1f * (c->z - runnerZ) + 1)
                << "keeps up, " << step;
            EXPECT_LT(std::abs(CameraAt().z - c->z), 60.f) << "close behind, " << step;
        }
    }
}
