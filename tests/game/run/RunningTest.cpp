// The running state and the follow camera on the real scene.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/pickups/Helmet.h"
#include "game/run/Character.h"
#include "game/run/CharacterCamera.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/track/Track.h"
#include "support/GameSceneFixture.h"

namespace {

class RunningTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        headless().Tap();
        ASSERT_TRUE(
            headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
        running = game->running.get();
        character = game->character.get();
        camera = CharacterCamera::Instance();
        ASSERT_NE(camera, nullptr);
        StepSeconds(2);  // the followers settle
    }
    engine::Vector3 CharacterPosition() const { return character->transform().position(); }

    Running* running = nullptr;
    Character* character = nullptr;
    CharacterCamera* camera = nullptr;

    // A solid wall across the runner's lane, `ahead` units in front of it.
    void AddWall(float ahead, float height, int layer, const std::string& tag = "Station") {
        engine::GameObject& g = world().CreateObject("wall");
        g.tag = tag;
        g.layer = layer;
        const engine::Vector3 p = CharacterPosition();
        g.transform().SetPosition({p.x, height / 2, p.z + ahead});
        g.SetActive(false);
        g.AddComponent<engine::BoxCollider>().size = {16, height, 4};
        g.SetActive(true);
    }
    // Seconds until the run ends, or -1 when it is still on after `limit`.
    float SecondsToDeath(float limit) {
        for (int frame = 1; frame <= int(limit * 60); ++frame) {
            Step();
            if (game->isDead) return frame / 60.f;
        }
        return -1;
    }
};

TEST_F(RunningTest, CameraSitsAboveAndBehindAndFollowsThreeQuartersOfTheLateralMove) {
    const engine::Vector3 p = CharacterPosition();
    EXPECT_NEAR(camera->position.y - character->lastGroundedY, 33, 0.5f);
    EXPECT_NEAR(camera->position.z - p.z, -33, 0.5f);
    EXPECT_NEAR(camera->target.y - camera->position.y, 20 - 33, 0.5f);
    EXPECT_NEAR(camera->position.x, p.x * 0.75f, 0.5f);
    EXPECT_NEAR(camera->transform().position().z, camera->position.z, 0.01f)
        << "placed after the state's work";

    headless().Swipe({640, 360}, {1000, 360}, 4);
    StepSeconds(1.5f);
    const engine::Vector3 q = CharacterPosition();
    ASSERT_GT(q.x, p.x + 10) << "the runner changed lane";
    EXPECT_NEAR(camera->position.x, q.x * 0.75f, 0.5f);
}

TEST_F(RunningTest, JumpsDoNotLiftTheCameraButFallsBelowTheLastGroundAreFollowed) {
    const float steady = camera->position.y;
    character->Jump();
    float highest = steady;
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, camera->position.y);
    }
    EXPECT_GT(CharacterPosition().y, 5.f) << "the runner is in the air";
    EXPECT_NEAR(highest, steady, 0.5f);

    // Past the apex, with the last ground higher than the runner (a drop off a roof): the camera
    // follows the fall.
    StepSeconds(1);
    character->jumpHeight = 60;  // a long fall: apex 60 after 0.77 s
    character->Jump();
    StepSeconds(0.9f);
    ASSERT_GT(CharacterPosition().y, 40.f);
    character->lastGroundedY = 100;
    StepSeconds(0.3f);
    const float before = camera->position.y;
    StepSeconds(0.1f);
    EXPECT_LT(camera->position.y, before - 1) << "the camera comes down with the falling runner";
    EXPECT_NEAR(camera->position.y, CharacterPosition().y + 33, 15.f)
        << "it follows the runner, not the last ground";
}

TEST_F(RunningTest, InsideASubwayTheCameraIsCappedAndKeepsItsAim) {
    const float aim = camera->target.y - camera->position.y;
    character->isInsideSubway = true;
    character->subwayMaxY = 20;
    Step(2);
    EXPECT_LE(camera->position.y, 20.01f);
    EXPECT_NEAR(camera->target.y - camera->position.y, aim, 0.5f);
    character->isInsideSubway = false;
    StepSeconds(1);
    EXPECT_NEAR(camera->position.y - character->lastGroundedY, 33, 0.5f);
}

TEST_F(RunningTest, LaneChangeLengthAndStandstill) {
    struct Case {
        float speed;
        float laneSeconds;
    } cases[] = {{150, 30.f / 150}, {300, 30.f / 300}};
    for (const Case& k : cases) {
        game->currentLevelSpeed = k.speed;
        game->currentSpeed = k.speed;
        const int lane = character->trackIndex;
        const int dir = lane < 2 ? 1 : -1;
        running->HandleSwipe(dir > 0 ? SwipeDir::Right : SwipeDir::Left);
        StepSeconds(k.laneSeconds * 0.8f);
        EXPECT_EQ(character->trackIndex, lane) << "still changing at speed " << k.speed;
        StepSeconds(k.laneSeconds * 0.4f + 0.05f);
        EXPECT_EQ(character->trackIndex, lane + dir) << "done at speed " << k.speed;
    }
    // A standstill never divides by zero: the change still ends.
    game->TriggerPause(true);
    game->currentSpeed = 0;
    const int lane = character->trackIndex;
    running->HandleSwipe(lane < 2 ? SwipeDir::Right : SwipeDir::Left);
    game->TriggerPause(false);
    StepSeconds(0.5f);
    EXPECT_NE(character->trackIndex, lane);
    EXPECT_TRUE(std::isfinite(character->x));
}

TEST_F(RunningTest, DistancesAreCountedByLaneAndSurface) {
    GameStats& s = GameStats::Instance();
    const float center = s.metersRunCenterTrack, ground = s.metersRunGround;
    StepSeconds(1);
    const float d = s.metersRunCenterTrack - center;
    EXPECT_NEAR(d, game->currentSpeed * 1.f, game->currentSpeed * 0.05f);
    EXPECT_NEAR(s.metersRunGround - ground, d, 0.5f);
    character->Jump();
    const float fly = s.metersFly;
    StepSeconds(0.3f);
    EXPECT_GT(s.metersFly, fly);
}

TEST_F(RunningTest, GrindedTrainsCountDistinctTrainsAndRememberTheLastSix) {
    std::vector<engine::BoxCollider*> trains;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& g = world().CreateObject("train" + std::to_string(i));
        g.tag = "HitTrain";
        trains.push_back(&g.AddComponent<engine::BoxCollider>());
    }
    if (!character->helmet) {
        if (!world().FindObjectOfType<Helmet>(true))
            world().CreateObject("TestHelmet").AddComponent<Helmet>();
        character->helmet = world().FindObjectOfType<Helmet>(true);
    }
    ASSERT_TRUE(character->helmet);
    character->helmet->isActive = true;
    GameStats& s = GameStats::Instance();
    const int before = s.grindedTrains;
    running->LandedOnTrain(*trains[0]);
    running->LandedOnTrain(*trains[0]);
    EXPECT_EQ(s.grindedTrains - before, 1) << "the same train twice counts once";
    for (int i = 1; i < 8; ++i) running->LandedOnTrain(*trains[i]);
    EXPECT_EQ(running->GrindedTrains.size(), 6u);
    running->LandedOnTrain(*trains[1]);  // dropped from the memory: counts again
    EXPECT_EQ(s.grindedTrains - before, 9);
    character->helmet->isActive = false;
    running->LandedOnTrain(*trains[5]);
    EXPECT_EQ(s.grindedTrains - before, 9) << "without the helmet it is not a grind";
}

TEST_F(RunningTest, TunnelDipsTheCameraInItsMiddle) {
    const float steady = camera->position.y;
    running->StartTunnel(game->currentSpeed * 2);  // two seconds long
    StepSeconds(1);
    EXPECT_LT(camera->position.y, steady - 10) << "20 units down at the middle, smoothed";
    StepSeconds(1.5f);
    EXPECT_NEAR(camera->position.y, steady, 1.f);
}

// Past a station's stairs the camera is back at its running height, whether the stairs are
// longer than the camera's two easings or, like the station's 40 units, shorter.
TEST_F(RunningTest, AfterStairsTheCameraIsBackAtItsRunningHeight) {
    struct Case {
        bool up;
        float length;
    };
    const float steady = camera->position.y;
    for (const Case c : {Case{true, 40}, Case{false, 40}, Case{true, 300}, Case{false, 300}, Case{true, 0}}) {
        SCOPED_TRACE(std::string(c.up ? "up " : "down ") + std::to_string(int(c.length)));
        game->track->LayEmptyPieces(character->z, 1500);  // nothing to crash into on the way
        const float end = character->z + c.length;
        if (c.up)
            running->StartUpstair(c.length, nullptr);
        else
            running->StartDownstair(c.length, nullptr);
        ASSERT_TRUE(headless().RunUntil([&] { return character->z > end; }, 600));
        if (c.up)
            running->EndUpstair();
        else
            running->EndDownstair();
        StepSeconds(2);
        EXPECT_NEAR(camera->position.y, steady, 1.f) << "2 s after the stairs";
        EXPECT_NEAR(running->offsetDeltaCurve.Evaluate(c.length + 500).y, 0.f, 1e-3f) << "far past them";
    }
}

// A face on the ground layer that the runner cannot climb (the contact rules leave that layer
// alone) is met head-on: the run ends at once, the way any head-on crash ends it.
TEST_F(RunningTest, AWallOnTheGroundLayerIsAHeadOnCrash) {
    AddWall(30, 10, 0);
    const float seconds = SecondsToDeath(3);
    ASSERT_GT(seconds, 0) << "the runner stands at the wall at z " << character->z;
    EXPECT_LT(seconds, 1) << "a crash, not the stand-still guard";
    EXPECT_EQ(game->HitType(), Character::CriticalHitType::None);
    ExpectNoErrors();
}

// Pressed against an obstacle's face for longer than a hop over it takes (no contact sorted it
// as a crash), the runner crashes into it.
TEST_F(RunningTest, PressedAgainstAnObstacleIsAHeadOnCrash) {
    character->characterCollider->SetEnabled(false);  // the contact rules never see the barrier
    AddWall(30, 12, 8, "HitBarrier");
    const float seconds = SecondsToDeath(3);
    ASSERT_GT(seconds, 0) << "the runner is still held at z " << character->z;
    EXPECT_LT(seconds, 1);
    EXPECT_EQ(game->HitType(), Character::CriticalHitType::Barrier);
    ExpectNoErrors();
}

// Whatever holds a runner in place, it crashes after two seconds of no progress, and the place is
// logged as an error.
TEST_F(RunningTest, ARunnerHeldInPlaceCrashesAfterTwoSeconds) {
    int stuck = 0;
    character->OnStuck.Add([&] { ++stuck; });
    AddWall(30, 40, 16);  // a solid on the layer every contact rule ignores
    const float seconds = SecondsToDeath(4);
    ASSERT_GT(seconds, 0) << "the runner is still held at z " << character->z;
    EXPECT_GT(seconds, 2);
    EXPECT_LT(seconds, 2.6);
    EXPECT_EQ(stuck, 1);
    bool logged = false;
    for (const auto& e : world().log.Entries())
        logged |= e.level == engine::Log::Level::Error &&
                  e.message.find("Runner stuck") != std::string::npos &&
                  e.message.find("lane 1 on Start") != std::string::npos;
    EXPECT_TRUE(logged) << "an error names the piece, z and lane";
}

}  // namespace
