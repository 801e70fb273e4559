// Moving trains, stair and tunnel volumes on a laid piece.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/InitAssets.h"
#include "game/track/MovingTrain.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"
#include "game/track/Tunnel.h"

using nlohmann::json;

namespace {
// Splits a train in two: the object holds the collider and stays at z, while the child named name
// + "Car" is the part that moves. Tests read the car to see the motion.
json MovingTrainJson(const std::string& name, float z, float speed) {
    return {{"name", name},
            {"position", {0, 0, z}},
            {"components",
             {{{"type", "TrackObject"}},
              {{"type", "BoxCollider"}, {"size", {16, 29, 90}}},
              {{"type", "MovingTrain"}, {"speed", speed}, {"trainCount", 3}}}},
            {"children", {{{"name", name + "Car"}}}}};
}
}  // namespace

class TrackObjectsTest : public TrackFixture {
protected:
    // The trains take the runner from shared state, so it has to be set before a test lays its
    // track.
    void SetUp() override {
        TrackFixture::SetUp();
        engine::GameObject& body = world().CreateObject("runner");
        runner = &body.AddComponent<engine::CharacterController>();
        MovingTrain::Shared().characterController = runner;
    }
    void TearDown() override {
        // The shared state outlives a single test, so it lets go of the runner before the base
        // class tears down.
        MovingTrain::Shared().characterController.Reset();
        TrackFixture::TearDown();
    }
    void RunnerAt(float z) { runner->transform().SetPosition({0, 0, z}); }
    float CarZ(const std::string& name) { return world().Find(name + "Car")->transform().position().z; }
    // Asks for hardly any track, which the one 1000-long piece in these tests' pools covers. The
    // 30 frames let the objects on it settle before a test reads them.
    void LayAll() {
        track->Restart();
        track->LayTracksUpTo(0, 1, false, 0);
        Step(30);
    }
    engine::CharacterController* runner = nullptr;
};

TEST_F(TrackObjectsTest, MovingTrainMeetsTheRunnerAtItsObject) {
    BuildTrack(
        {Piece("P", 1000, {{"zMaximumActive", true}, {"zMaximum", 1}}, {MovingTrainJson("near", 300, 1)})});
    RunnerAt(200);
    LayAll();
    const MovingTrain& train = *world().Find("near")->GetComponent<MovingTrain>();
    ASSERT_EQ(MovingTrain::Shared().activeTrains.size(), 1u);
    // The box is where the runner meets the cars: depth and offset shared between the two speeds.
    EXPECT_FLOAT_EQ(train.trainCollider->size.z, 45);
    EXPECT_EQ(train.trainCollider->center, engine::Vector3(0, 14.5f, 45.5f));
    struct Case {
        float runner, car;
    } cases[] = {{200, 400}, {250, 350}, {290, 310}, {300, 300}};
    // The car stands at 300 + speed * (300 - runner), so a runner at 250 puts it at 350, and both
    // reach 300 together. The position comes from the runner and not from elapsed time.
    for (const Case& c : cases) {
        RunnerAt(c.runner);
        Step();
        EXPECT_FLOAT_EQ(CarZ("near"), c.car) << "runner at " << c.runner;
    }
    // Taking the piece back must also drop the train from the shared list and sink its cars out of
    // sight, or it would keep following the runner.
    track->DeactivateTrackPieces();
    EXPECT_TRUE(MovingTrain::Shared().activeTrains.empty());
    EXPECT_FLOAT_EQ(world().Find("nearCar")->transform().localPosition().y, -100);
}

TEST_F(TrackObjectsTest, AutopilotDrivesOnlyTheTrainsCloseAhead) {
    engine::GameObject& gameObject = world().CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    BuildTrack({Piece("P", 1000, {{"zMaximumActive", true}, {"zMaximum", 1}},
                      {MovingTrainJson("near", 300, 1), MovingTrainJson("far", 700, 1)})});
    RunnerAt(200);
    LayAll();
    ASSERT_EQ(MovingTrain::Shared().activeTrains.size(), 2u);
    // The runner dies at 200: the near box starts 123 ahead, the far one 523.
    MovingTrain::ActivateAutoPilot();
    EXPECT_TRUE(world().Find("near")->GetComponent<MovingTrain>()->autoPilot);
    EXPECT_FALSE(world().Find("far")->GetComponent<MovingTrain>()->autoPilot);
    game.currentSpeed = 120;
    // Read after autopilot is on and the speed is set, so the difference holds only the half
    // second that follows.
    const float nearBefore = CarZ("near"), farBefore = CarZ("far");
    StepSeconds(0.5f);
    // 120 units a second for half a second is 60 towards the runner; the tolerance leaves room for
    // about one frame of 2 units.
    EXPECT_NEAR(CarZ("near"), nearBefore - 60, 2.5f);  // rolls on at the run's speed
    EXPECT_FLOAT_EQ(CarZ("far"), farBefore);           // follows the stopped runner: stands still
    game.OnPauseChange.Invoke(true);
    EXPECT_TRUE(world().Find("near")->GetComponent<MovingTrain>()->isPaused);
}

// Speed -1 makes the closing speed 1 + speed zero, so sharing out the box would divide by zero.
// The authored depth of 90 is kept instead.
TEST_F(TrackObjectsTest, TrainThatCanNeverMeetKeepsItsBoxAndStaysFinite) {
    BuildTrack(
        {Piece("P", 1000, {{"zMaximumActive", true}, {"zMaximum", 1}}, {MovingTrainJson("away", 300, -1)})});
    RunnerAt(200);
    LayAll();
    const MovingTrain& train = *world().Find("away")->GetComponent<MovingTrain>();
    EXPECT_FLOAT_EQ(train.trainCollider->size.z, 90);
    EXPECT_TRUE(engine::IsFinite(train.trainCollider->center));
    // 300 - (300 - 200) = 200: at this speed the car is where the runner is, so the two move
    // together and no meeting point exists.
    EXPECT_FLOAT_EQ(CarZ("away"), 200);
    EXPECT_TRUE(world().log.Contains("A moving train with speed -1 never meets the runner"));
}

TEST_F(TrackObjectsTest, StairsGiveTheirHeightAndFadeTheSky) {
    InitAssets& look = world().CreateObject("look").AddComponent<InitAssets>();
    // White, so that any channel of the sky colour read back equals the fade rate itself.
    look.fogGradientTop = {1, 1, 1};
    look.SetFogRate(1);
    Character& character = world().CreateObject("character").AddComponent<Character>();
    const json stairs = {{"name", "stairs"},
                         {"position", {0, 0, 100}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {16, 30, 40}}},
                           {{"type", "Tunnel"},
                            {"tunnelType", 1},
                            {"start", "start"},
                            {"end", "end"},
                            {"fadeInOut", "fadeInOut"}}}},
                         {"children",
                          {{{"name", "start"}, {"position", {0, 0, -20}}},
                           {{"name", "end"}, {"position", {0, 10, 20}}},
                           {{"name", "fadeInOut"}, {"position", {0, 0, -30}}}}}};
    const json flat = {{"name", "flat"},
                       {"position", {0, 0, 300}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {64, 30, 120}}},
                         {{"type", "Tunnel"}, {"tunnelType", 2}}}}};
    BuildTrack({Piece("P", 1000, {{"zMaximumActive", true}, {"zMaximum", 1}}, {stairs, flat})});
    LayAll();
    Tunnel& up = *world().Find("stairs")->GetComponent<Tunnel>();
    Tunnel& noEnds = *world().Find("flat")->GetComponent<Tunnel>();
    // The ends lie 40 apart in z and 10 in height, which gives a slope of 10 / 40 = 0.25.
    EXPECT_FLOAT_EQ(up.tunnelLength, 40);
    EXPECT_FLOAT_EQ(up.slope, 0.25f);
    const std::pair<float, float> heights[] = {{0, 0}, {20, 5}, {39, 9.75f}, {40, 10}, {90, 10}};
    // z counts from the start marker, not from the world origin: 20 gives 5. Past the end the
    // height stays at 10 and does not climb on.
    for (const auto& [z, y] : heights) EXPECT_FLOAT_EQ(up.GetYFromZ(z), y) << z;
    // Without end markers the length falls back to the depth of the box, and the height stays 0.
    EXPECT_FLOAT_EQ(noEnds.tunnelLength, 120);
    EXPECT_FLOAT_EQ(noEnds.GetYFromZ(10), 0);
    EXPECT_FLOAT_EQ(noEnds.GetEndY(), 0);

    // The runner's body enters the stair volume: the sky goes from 0.5 at fadeInOut (z 70) to 1 at
    // the end (z 120), every fifth frame; leaving early jumps it to the end value.
    engine::GameObject& player = world().CreateObject("player");
    player.tag = "Player";
    engine::BoxCollider& body = player.AddComponent<engine::BoxCollider>();
    const auto rate = [&] { return world().render.GetGlobalColor("_SkyGradientTopColor").r; };
    // The fade follows the character's z, not the position of the collider that enters, so it is
    // set before the call.
    character.z = 60;
    up.OnTriggerEnter(body);
    EXPECT_TRUE(up.inTunnel);
    // From fadeInOut at world z 70 to the end at 120.
    EXPECT_FLOAT_EQ(up.fadeDistance, 50);
    Step(10);
    EXPECT_FLOAT_EQ(rate(), 1);  // not started before fadeInOut
    character.z = 70;
    // Six frames are sure to hold one of the fifth-frame updates, wherever the count stands.
    Step(6);
    EXPECT_NEAR(rate(), 0.5f, 1e-4f);
    character.z = 95;
    Step(6);
    // At 95 the runner is 25 of 50 units in, so the rate is 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(rate(), 0.75f, 1e-4f);
    up.OnTriggerExit(body);
    EXPECT_FALSE(up.inTunnel);
    Step(6);
    EXPECT_FLOAT_EQ(rate(), 1);

    // A downstair volume without ends: no fade, no division, a log line.
    noEnds.OnTriggerEnter(body);
    Step(6);
    EXPECT_TRUE(world().log.Contains("Downstairs need a start and a fadeInOut for the sky fade: flat"));
    EXPECT_TRUE(std::isfinite(rate()));
}

TEST_F(TrackObjectsTest, SkyFadeOverNoDistanceJumpsToItsEnd) {
    InitAssets& look = world().CreateObject("look").AddComponent<InitAssets>();
    look.fogGradientTop = {1, 1, 1};
    look.SetFogRate(1);
    Character& character = world().CreateObject("character").AddComponent<Character>();
    // Naming the start marker as fadeInOut as well makes the fade distance zero, which would
    // otherwise be a divisor.
    const json stairs = {
        {"name", "stairs"},
        {"position", {0, 0, 100}},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {16, 30, 40}}},
          {{"type", "Tunnel"},
           {"tunnelType", 2},
           {"start", "start"},
           {"end", "end"},
           {"fadeInOut", "start"}}}},
        {"children",
         {{{"name", "start"}, {"position", {0, 10, -20}}}, {{"name", "end"}, {"position", {0, 0, 20}}}}}};
    BuildTrack({Piece("P", 1000, {{"zMaximumActive", true}, {"zMaximum", 1}}, {stairs})});
    LayAll();
    Tunnel& down = *world().Find("stairs")->GetComponent<Tunnel>();
    engine::GameObject& player = world().CreateObject("player");
    player.tag = "Player";
    character.z = 90;
    down.OnTriggerEnter(player.AddComponent<engine::BoxCollider>());
    Step(12);
    // Downstairs end dark at 0.5, where upstairs end at 1, so the jump has to follow the tunnel
    // type.
    EXPECT_FLOAT_EQ(world().render.GetGlobalColor("_SkyGradientTopColor").r, 0.5f);
    EXPECT_TRUE(world().log.Contains("A sky fade over no distance jumps to its end: stairs"));
}
