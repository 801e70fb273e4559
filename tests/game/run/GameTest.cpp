// The run controller: the speed ramp, gestures, the death branches and a whole run's life cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"
#include "game/data/Characters.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/SaveMeManager.h"
#include "game/run/CameraView.h"
#include "game/run/Character.h"
#include "game/run/CharacterState.h"
#include "game/run/FollowingGuard.h"
#include "game/run/Game.h"
#include "game/run/MenuStageSet.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/track/Track.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"
#include "support/WorldFixture.h"

namespace {

// A movement state that reads the controls every frame and records what reaches it.
class RecordingState : public CharacterState {
    // The state does nothing with the gestures except count or store them, so a test can tell
    // exactly what the run controller passed on.
    ENGINE_COMPONENT(RecordingState, CharacterState)
public:
    int doubleTaps = 0;
    int criticalHits = 0;
    std::vector<SwipeDir> swipes;
    // Gestures are read only while a state asks for them, so this loop stands in for a real
    // movement state. The wait for the next frame hands control back; without it the loop would
    // never return.
    engine::Sequence Begin() override {
        while (true) {
            if (Game* g = Game::Instance()) g->HandleControls();
            co_await engine::NextFrame();
        }
    }
    void HandleDoubleTap() override { ++doubleTaps; }
    void HandleSwipe(SwipeDir d) override { swipes.push_back(d); }
    void HandleCriticalHit(bool) override { ++criticalHits; }
};

// A world with nothing but the run controller, a camera and a recording state.
class LoneGameTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject& cam = world().CreateObject("Main Camera");
        cam.tag = "MainCamera";
        // Swipe lengths are judged in world units through a camera, so the bare world needs one.
        // It is created and tagged before the Game component.
        camera = &cam.AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        game = &world().CreateObject("Game").AddComponent<Game>();
        state = &world().CreateObject("State").AddComponent<RecordingState>();
        Step(2);
    }
    // Makes the recorder the current state and runs a frame, so that its loop is under way before
    // a test sends any input.
    void Activate() {
        game->ChangeState(state);
        Step();
    }
    Game::Swipe ScreenSwipe(engine::Vector2 from, engine::Vector2 to) const {
        Game::Swipe s;
        s.start = engine::Vector3(from, 0);
        s.end = engine::Vector3(to, 0);
        return s;
    }
    engine::Camera* camera = nullptr;
    Game* game = nullptr;
    RecordingState* state = nullptr;
};

TEST_F(LoneGameTest, SpeedRampFollowsTheTableAndNeverDividesByZero) {
    struct Case {
        float t, min, max, duration, expected;
    } cases[] = {
        {0, 110, 220, 200, 110},   {100, 110, 220, 200, 165}, {199.99f, 110, 220, 200, 219.99f},
        {200, 110, 220, 200, 220}, {500, 110, 220, 200, 220}, {50, 110, 220, 0, 220},
        {-5, 110, 220, 0, 220},
    };
    for (const Case& c : cases) {
        game->speed = {c.min, c.max, c.duration};
        EXPECT_NEAR(game->Speed(c.t, game->speed), c.expected, 0.01f)
            << "t=" << c.t << " duration=" << c.duration;
    }
    // The duration always comes from `speed`, whatever ramp is passed.
    game->speed = {110, 220, 200};
    // Half of the 200 s in `speed` has passed, so the ramp from 0 to 100 gives 50. Its own
    // duration of 1 would have given 100.
    EXPECT_NEAR(game->Speed(100, Game::SpeedInfo{0, 100, 1}), 50, 0.01f);
    // With a minimum of zero, a plain ratio of current to minimum speed would be infinite.
    game->speed.min = 0;
    game->currentSpeed = 150;
    EXPECT_TRUE(std::isfinite(game->NormalizedGameSpeed()));
}

TEST_F(LoneGameTest, RampAndRunClockStandStillDuringAnInGamePurchase) {
    // Pretends the run began 100 s ago, halfway up the ramp, where the speed is 165.
    game->internalStartTime = game->startTime = engine::Time::time() - 100;
    Step();
    EXPECT_NEAR(game->currentLevelSpeed, 165, 0.5f);
    const float durationBefore = game->GetDuration();
    SaveMeManager::Instance().IS_PURCHASE_RUNNING_INGAME = true;
    StepSeconds(2);
    // Had the ramp kept going for these 2 s, the speed would be 166.1, outside the tolerance.
    EXPECT_NEAR(game->currentLevelSpeed, 165, 0.5f);
    EXPECT_NEAR(game->GetDuration(), durationBefore, 0.05f);
    SaveMeManager::Instance().IS_PURCHASE_RUNNING_INGAME = false;
    StepSeconds(2);
    // The ramp goes on from where it stopped: 2 s at 110 / 200 per second add 1.1. A ramp that
    // caught up on the purchase time would show 167.2.
    EXPECT_NEAR(game->currentLevelSpeed, 165 + 2 * 110.f / 200.f, 0.1f);
}

TEST_F(LoneGameTest, AnalyzeSwipeDirectionsDiagonalsAndTheWorldDistanceThreshold) {
    // Pixels that make 0.1 world units at depth 2 with this camera.
    const engine::Vector3 a = camera->ScreenToWorldPoint({640, 360, 2});
    const engine::Vector3 b = camera->ScreenToWorldPoint({740, 360, 2});
    // Turns the world-space threshold into pixels by measuring how far apart two points 100 pixels
    // from each other lie. If they were 0.32 units apart, a threshold of 0.1 would be about 31
    // pixels.
    const float pixelsForThreshold = 100.f * game->swipe.distanceMin / glm::distance(a, b);
    const engine::Vector2 c(640, 360);
    // Screen y grows upwards, so a positive y is a swipe up. An exact diagonal counts as vertical,
    // and the sideways part has to be strictly larger to win: (200, 200) is up, (210, 200) is
    // right. The last two rows lie just below and just above the threshold.
    struct Case {
        engine::Vector2 v;
        SwipeDir expected;
    } cases[] = {
        {{0, 200}, SwipeDir::Up},
        {{0, -200}, SwipeDir::Down},
        {{-200, 0}, SwipeDir::Left},
        {{200, 0}, SwipeDir::Right},
        {{200, 200}, SwipeDir::Up},
        {{-200, -200}, SwipeDir::Down},
        {{200, -200}, SwipeDir::Down},
        {{-200, 200}, SwipeDir::Up},
        {{210, 200}, SwipeDir::Right},
        {{0, 0}, SwipeDir::None},
        {{pixelsForThreshold * 0.9f, 0}, SwipeDir::None},
        {{pixelsForThreshold * 1.1f, 0}, SwipeDir::Right},
    };
    for (const Case& k : cases)
        EXPECT_EQ(game->AnalyzeSwipe(ScreenSwipe(c, c + k.v)), k.expected) << k.v.x << "," << k.v.y;
}

TEST_F(LoneGameTest, TapsCountAsDoubleTapsOnlyWhenQuickAndStill) {
    struct Case {
        const char* name;
        int taps;
        float gapSeconds;
        bool moveBetween;
        int expected;
    } cases[] = {
        {"two quick taps", 2, 0, false, 1},  {"a third tap starts a new count", 3, 0, false, 1},
        {"four quick taps", 4, 0, false, 2}, {"taps too far apart", 2, 0.3f, false, 0},
        {"the finger moved", 2, 0, true, 0},
    };
    for (const Case& k : cases) {
        state->doubleTaps = 0;
        Activate();
        // Lets the last taps of the previous case grow too old to pair with the first tap of this
        // one.
        StepSeconds(0.5f);
        for (int i = 0; i < k.taps; ++i) {
            // In the moving case the drag takes the place of the first tap, and an ordinary tap
            // follows it.
            if (k.moveBetween && i == 0) {
                headless().Swipe({640, 360}, {641, 360}, 3);  // a 1-pixel drag: no swipe, but travel
                Step(3);
            } else {
                headless().Tap({640, 360});
                Step(2);
            }
            if (k.gapSeconds > 0) StepSeconds(k.gapSeconds);
        }
        StepSeconds(0.5f);
        EXPECT_EQ(state->doubleTaps, k.expected) << k.name;
    }
}

TEST_F(LoneGameTest, SwipesReachTheStateOnceAndTapsAreRecorded) {
    Activate();
    headless().Swipe({640, 200}, {640, 600}, 6);
    // The drag takes six frames; the spare ones would reveal a swipe reported a second time.
    Step(8);
    ASSERT_EQ(state->swipes.size(), 1u);
    EXPECT_EQ(state->swipes[0], SwipeDir::Up);
    const float before = game->lastTapTime;
    // Set by hand so that the tap below has something to clear.
    game->wasButtonClicked = true;
    StepSeconds(0.5f);
    headless().Tap({100, 100});
    Step(2);
    EXPECT_GT(game->lastTapTime, before);
    EXPECT_FALSE(game->wasButtonClicked);
    EXPECT_EQ(state->swipes.size(), 1u);
}

TEST_F(LoneGameTest, DoubleTapWithoutAnActiveStateIsIgnored) {
    // With no current state there is no loop calling HandleControls, and no state to receive a
    // double tap either.
    game->ChangeState(nullptr);
    headless().Tap();
    headless().Tap();
    Step(5);  // the taps arrive while nothing answers them: no crash, nothing counted
    EXPECT_EQ(state->doubleTaps, 0);
    EXPECT_FALSE(game->characterState);
}

TEST_F(LoneGameTest, AResizedWindowKeepsTheBaseFieldOfViewUnderItsNewAspect) {
    struct Size {
        int width, height;
    };
    world().input.screenWidth = 1280;
    world().input.screenHeight = 720;
    camera->fieldOfView = CameraView::VerticalFov(65, 16.f / 9);
    Step();
    // Portrait, 4:3 and very wide, then the first size again: each result must follow from the
    // base angle and the current aspect alone, so going through the other sizes may not leave the
    // last one off.
    for (const Size s : {Size{720, 1280}, Size{1024, 768}, Size{2560, 1080}, Size{1280, 720}}) {
        world().input.screenWidth = s.width;
        world().input.screenHeight = s.height;
        Step();
        // The casts matter, since whole-number division would give 0 for 720 x 1280.
        const float aspect = float(s.width) / float(s.height);
        EXPECT_NEAR(camera->fieldOfView, CameraView::VerticalFov(65, aspect), 0.01f)
            << s.width << "x" << s.height;
    }
}

TEST_F(LoneGameTest, CoinRewardKeyIsADebugOptionOnANonMovementKey) {
    std::vector<std::string> granted;
    game->OnRewardGranted.Add([&](const std::string& r) { granted.push_back(r); });
    headless().TapKey(engine::Key::A);
    headless().TapKey(Game::kDebugRewardKey);
    // Longer than the reward's delay, so a reward wrongly on its way would have arrived by now.
    StepSeconds(1.5f);
    EXPECT_TRUE(granted.empty()) << "the reward key must be off by default";
    Settings::debugRewardKeys() = true;
    headless().TapKey(engine::Key::A);
    StepSeconds(1.5f);
    EXPECT_TRUE(granted.empty()) << "A is a movement key";
    headless().TapKey(Game::kDebugRewardKey);
    StepSeconds(0.5f);
    EXPECT_TRUE(granted.empty()) << "the reward arrives after its delay";
    // Nothing after 0.5 s and one reward after 1 s put the delay between the two.
    StepSeconds(0.5f);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0], "viewcoins");
}

// ---------------------------------------------------------------------------------------------
// On the real scene

// The scene's helmet, or one added for the test when the character carries none yet.
Helmet* EnsureHelmet(engine::World& world, Game& game) {
    // A helmet already in the collection is used as it is. Otherwise one is added to the world,
    // unless an inactive one exists, and the collection is built anew so that it picks the helmet
    // up. That replaces the game's collection, so don't hold on to anything taken from the old
    // one.
    if (Helmet* h = game.attachment->Helmet()) return h;
    if (!world.FindObjectOfType<Helmet>(true)) world.CreateObject("TestHelmet").AddComponent<Helmet>();
    game.attachment = std::make_unique<CharacterAttachmentCollection>(world);
    return game.attachment->Helmet();
}

class SceneGameTest : public GameSceneFixture {
protected:
    // Expects the front menu, where a tap starts a run, and waits out the intro until the running
    // state is current. The extra half second puts the runner well into the run.
    void StartAndRun() {
        headless().Tap();
        ASSERT_TRUE(
            headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
        StepSeconds(0.5f);
    }
};

TEST_F(SceneGameTest, DieBranches) {
    struct Case {
        const char* name;
        bool helmet, tutorial;
        bool dies;
    } cases[] = {
        {"helmet takes the crash", true, false, false},
        {"tutorial goes back to the checkpoint", false, true, false},
        {"the run is lost", false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StartAndRun();
        Helmet* helmet = EnsureHelmet(world(), *game);
        ASSERT_NE(helmet, nullptr);
        // Set in every case, because an active helmet would take the crash in the other two
        // branches as well.
        helmet->isActive = k.helmet;
        if (!game->track) game->track = &world().CreateObject("TestTrack").AddComponent<Track>();
        game->track->IsRunningOnTutorialTrack = k.tutorial;
        int gameOvers = 0;
        const engine::EventHandle h = game->OnGameOver.Add([&](GameStats&) { ++gameOvers; });
        game->Die();
        EXPECT_EQ(game->isDead, k.dies);
        EXPECT_EQ(game->canRevive, k.dies);
        // Power-ups are paused only by a lost run; after the other two branches the run goes on
        // and so do their timers.
        EXPECT_EQ(GameStats::Instance().PAUSEPOWERUPS, k.dies);
        EXPECT_EQ(gameOvers, k.dies ? 1 : 0);
        if (k.helmet) {
            // The crash has to use the helmet up, so that its next Stop tells the collection to
            // end it.
            EXPECT_EQ(helmet->Stop(), CharacterAttachment::StopFlag::Halt);
        }
        if (k.tutorial) {
            EXPECT_TRUE(game->goingBackToCheckpoint);
        }
        if (k.dies) {
            EXPECT_FALSE(game->characterState);
        }
        // The handler refers to a counter that lives for this pass of the loop only, so it must go
        // before the pass ends.
        game->OnGameOver.Remove(h);
        helmet->isActive = false;
        game->track->IsRunningOnTutorialTrack = false;
        // A crash that was survived leaves the run going, so the test returns to the menu itself.
        if (!k.dies) {
            game->StartTopMenu();
            ui->ShowMainMenu();
        } else {
            // The lost run ends on the game-over screen; its menu button leads back.
            ASSERT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 1200));
            ui->PushScreen("FrontUI");
        }
        // Back to the menu for the next case.
        ASSERT_TRUE(headless().RunUntil(
            [&] { return game->IsInTopMenu.Value() && ui->TopScreen() == "FrontUI"; }, 1200));
        StepSeconds(0.3f);
    }
}

TEST_F(SceneGameTest, HelmetCrashCancelsAPendingStumbleDeath) {
    StartAndRun();
    Character* c = game->character.get();
    ASSERT_NE(c, nullptr);
    // A stumble while the runner is already stumbling is what starts the delayed death, so this
    // flag has to be set before OnStumble.
    c->SetIsStumbling(true);
    game->OnStumble(Character::StumbleType::Normal, Character::StumbleHorizontalHit::Center,
                    Character::StumbleVerticalHit::Middle, "collider");
    Helmet* helmet = EnsureHelmet(world(), *game);
    ASSERT_NE(helmet, nullptr);
    helmet->isActive = true;
    game->Die();
    // Taken away before the wait. Were the stumble death still pending, it would now find no
    // helmet and the run would be lost, which the checks below would show.
    helmet->isActive = false;
    StepSeconds(0.5f);
    EXPECT_FALSE(game->isDead);
    EXPECT_EQ(game->characterState.get(), game->running.get());
}

TEST_F(SceneGameTest, StumbleDeathRechecksTheStateAfterItsWait) {
    StartAndRun();
    Character* c = game->character.get();
    c->SetIsStumbling(true);
    game->OnStumble(Character::StumbleType::Normal, Character::StumbleHorizontalHit::Center,
                    Character::StumbleVerticalHit::Middle, "collider");
    game->ChangeState(nullptr);  // the state goes while the stumble death waits
    // Long enough for the delayed death to wake up and find that there is no longer a run to end.
    StepSeconds(0.4f);
    EXPECT_FALSE(game->isDead);
}

TEST_F(SceneGameTest, IntroRestoresTheRampAndAnUnknownCharacterFallsBackToTheDefault) {
    game->currentSpeedInfo = game->highSpeedInfo;  // a helmet ramp cut short by the last run
    PlayerInfo::Instance().SetCurrentCharacter(99);
    StartAndRun();
    EXPECT_EQ(game->currentSpeedInfo.min, game->speed.min);
    EXPECT_EQ(game->currentSpeedInfo.max, game->speed.max);
    EXPECT_EQ(game->startCharacterName,
              Characters::Instance().Find(Characters::kDefaultCharacter)->modelName);
    // The fallback is stored in the profile as well, so the unknown id does not come back on the
    // next run.
    EXPECT_EQ(PlayerInfo::Instance().currentCharacter(), int(Characters::kDefaultCharacter));
    EXPECT_TRUE(world().log.Contains("running with the default character"));
}

TEST_F(SceneGameTest, RunLifeCycleFromStartToCrashToDeclinedReviveToMenu) {
    EXPECT_EQ(ui->TopScreen(), "FrontUI");
    EXPECT_TRUE(game->IsInTopMenu.Value());
    int started = 0, ended = 0;
    Game::OnGameStarted().Add([&] { ++started; });
    Game::OnGameEnded().Add([&] { ++ended; });
    // Negative means that no offer has been made. The handler notes the game time at which the
    // popup opens, so the delay is measured from the event itself and not from the frame in which
    // the test notices it.
    float reviveOfferAt = -1;
    ui->OnChangedScreen.Add([&](const std::string& name) {
        if (name == "SaveMePopup") reviveOfferAt = engine::Time::time();
    });

    MenuStageSet* stage = world().FindObjectOfType<MenuStageSet>();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->IsShowing()) << "nothing is laid under the runner on the first menu";

    headless().Tap();
    // The set stays until the intro has laid the real track under the runner whole: no frame shows
    // that spot half built.
    const Track* track = Track::Instance();
    ASSERT_NE(track, nullptr);
    int framesHalfBuilt = 0;
    for (int i = 0; i < 2; ++i) {
        Step();
        // Adds 1 for a frame in which the menu set is already gone but the track under the runner
        // is not complete. The same sum runs inside the wait below, so the frames of the intro are
        // covered too.
        framesHalfBuilt += !stage->IsShowing() && !track->IsWhollyLaidAt(0);
    }
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(game->IsInGame.Value());
    EXPECT_FALSE(game->IsInTopMenu.Value());
    EXPECT_EQ(ui->TopScreen(), "IngameUI");
    ASSERT_TRUE(headless().RunUntil(
        [&] {
            framesHalfBuilt += !stage->IsShowing() && !track->IsWhollyLaidAt(0);
            return game->characterState.get() == game->running.get();
        },
        600));
    EXPECT_EQ(framesHalfBuilt, 0);
    EXPECT_FALSE(stage->IsShowing()) << "the intro lays the real track";
    StepSeconds(1);
    Character* c = game->character.get();
    EXPECT_GT(c->z, 50.f) << "the runner moves forward";
    EXPECT_GT(game->currentSpeed, 100.f);

    // Crash in the air: the revive offer comes 0.5 s after the landing.
    c->Jump();
    StepSeconds(0.2f);
    engine::CharacterController* controller = Game::Charactercontroller();
    // The runner must still be in the air when hit, otherwise the wait for the landing would be
    // over at once and the delay would be measured from the crash.
    ASSERT_FALSE(controller->isGrounded());
    game->OnCriticalHit(Character::CriticalHitType::Train);
    EXPECT_TRUE(game->isDead);
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(headless().RunUntil([&] { return controller->isGrounded(); }, 300));
    const float landedAt = engine::Time::time();
    ASSERT_TRUE(headless().RunUntil([&] { return reviveOfferAt >= 0; }, 300));
    EXPECT_NEAR(reviveOfferAt - landedAt, 0.5f, 0.05f);

    // Declining: the cancel button does nothing in the offer's first second, then ends the run (skip
    // revive, menu stage, the game-over screen).
    SaveMePopup* offer = SaveMePopup::Instance();
    ASSERT_NE(offer, nullptr);
    // The first Cancel comes about 0.5 s into the offer and must be ignored. Another 0.7 s brings
    // it to about 1.2 s, past the guarded second.
    StepSeconds(0.5f);
    offer->Cancel();
    Step();
    EXPECT_EQ(ui->GetCurrentPopupName(), "SaveMePopup") << "the first second is guarded";
    StepSeconds(0.7f);
    offer->Cancel();
    ASSERT_TRUE(headless().RunUntil([&] { return ui->gameOverCount == 1; }, 300));
    EXPECT_TRUE(game->IsInTopMenu.Value());
    EXPECT_FALSE(game->IsInGame.Value());
    EXPECT_FALSE(game->canRevive);
    EXPECT_EQ(ui->TopScreen(), "GameoverUI");
    EXPECT_STREQ(game->PlayStateName(), "menu");
    // The runner stands on the menu spot with the guard at its heels, on the start piece still laid.
    EXPECT_FALSE(stage->IsShowing());
    EXPECT_EQ(c->z, 0.f);
    FollowingGuard* guard = FollowingGuard::Instance();
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->isShowing);
    // The runner is at z = 0, so the guard's smallest following distance puts it at minus that
    // value.
    EXPECT_NEAR(guard->transform().position().z, -guard->distanceToCharacterMin, 0.01f);

    // And the next run starts from its play button.
    ASSERT_TRUE(TapButton("GameoverUI", "Play", 0));
    ASSERT_TRUE(headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
    EXPECT_FALSE(game->isDead);
    EXPECT_EQ(started, 2);
}

TEST_F(SceneGameTest, PauseFreezesTimeAndGestures) {
    StartAndRun();
    bool announced = false;
    game->OnPauseChange.Add([&](bool p) { announced = p; });
    game->TriggerPause(true);
    EXPECT_TRUE(announced);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(game->ingameTouchDetection);
    const float z = game->character->z;
    const int lane = game->character->trackIndex;
    headless().Swipe({640, 360}, {1000, 360}, 4);
    // Frames still pass while the game time stands still, so the drag is played out in full during
    // the pause.
    Step(30);
    EXPECT_EQ(game->character->z, z);
    game->TriggerPause(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // Time enough for a swipe that had been kept to show up as a change of lane.
    StepSeconds(0.5f);
    EXPECT_EQ(game->character->trackIndex, lane) << "a swipe made while paused is not kept";
    EXPECT_GT(game->character->z, z);
}

}  // namespace
