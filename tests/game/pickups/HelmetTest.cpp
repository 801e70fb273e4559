// The helmet in a running game: its four states driven frame by frame (the headless clock is the fake
// clock), the crash it absorbs with the recovery after it, the ways it ends, and its abilities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/HelmetThemes.h"
#include "game/pickups/AttachmentFixture.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/CharacterAttachmentCollection.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/HelmetManager.h"
#include "game/pickups/LongMagnet.h"
#include "game/pickups/SuperShoes.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/UIScreenController.h"
#include "support/MissionRecorder.h"

namespace {

// Records the helmet's callbacks as words in one list, so a test can compare both which ones fired
// and their order. A test that cares about one phase only clears the list just before it.
class HelmetTest : public AttachmentFixture {
protected:
    // The base SetUp comes first because it provides the attachments the helmet is taken from. The
    // callbacks are added before the run starts, and the ten extra helmets let a test use several
    // without running dry.
    void SetUp() override {
        AttachmentFixture::SetUp();
        helmet = attachments->Helmet();
        ASSERT_NE(helmet, nullptr);
        helmet->OnRun.Add([this] { events.push_back("run"); });
        helmet->OnJump.Add([this] { events.push_back("jump"); });
        helmet->OnJumpFromWater.Add([this] { events.push_back("jumpFromWater"); });
        helmet->OnEndHelmet.Add([this] { events.push_back("end"); });
        PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::helmet, 10);
        KeepTheWayClear();
        StartRun();
    }
    // What the running state does on a double tap; then one frame.
    void DoubleTap() {
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on. Here
        // it keeps the next line from using a null state.
        ASSERT_NE(game->running.get(), nullptr);
        game->running->HandleDoubleTap();
        Step();
    }
    int Stock() const { return PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet); }
    int Sounds(const std::string& clip) const { return CharacterAttachmentAudio::Instance().Count(clip); }
    // A helmet that is cooling down is not active either, so testing isActive alone would not tell
    // whether a new one may start.
    bool Ready() const { return helmet->isAllowed && !helmet->isInCooldown && !helmet->isActive; }
    // Leaves a millisecond on the clock and lets the frames use it up, so the helmet ends by its
    // normal expiry and not by a direct stop. It needs a running helmet, whose record it changes.
    void RunOut() {
        helmet->PowerupRecord()->timeLeft = 0.001f;
        Step(2);
    }
    Helmet* helmet = nullptr;
    std::vector<std::string> events;
};

TEST_F(HelmetTest, ADoubleTapStartsOneHelmetAndItRunsOutOnTheGround) {
    ASSERT_TRUE(Ready());
    MissionRecorder missions;
    const int stock = Stock();
    DoubleTap();
    EXPECT_TRUE(helmet->isActive);
    EXPECT_EQ(Stock(), stock - 1);
    EXPECT_EQ(missions.Total(TaskTarget::Helmet), 1);
    EXPECT_TRUE(character->immuneToCriticalHit);
    ASSERT_NE(helmet->CurrentModel(), nullptr) << "the board is made under the helmet bone";
    EXPECT_EQ(helmet->CurrentModel()->transform().parent()->gameObject().name, "helmetRoot");

    DoubleTap();  // the helmet is running: the double tap does nothing
    EXPECT_EQ(Stock(), stock - 1);

    // Where the helmet runs out decides the callback: in the air it would be a jump, and the list
    // below expects \"run\". So the test first waits until the character is on the ground.
    ASSERT_TRUE(RunUntil([&] { return character->IsGrounded.Value() && !character->IsJumping(); }, 2));
    // The sound counter keeps adding up, so the test compares with the count taken just before the
    // helmet ends.
    const int powerDowns = Sounds("powerdown");
    RunOut();
    EXPECT_TRUE(Ready());
    EXPECT_FALSE(attachments->IsActive(*helmet));
    EXPECT_FALSE(character->immuneToCriticalHit);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "run"}));
    EXPECT_EQ(Sounds("powerdown"), powerDowns + 1);
    EXPECT_EQ(missions.Total(TaskTarget::HelmetExpire), 1);
    EXPECT_EQ(helmet->CurrentModel(), nullptr);
}

TEST_F(HelmetTest, TheRunsFirstHelmetIsTheModelMadeAsTheRunStarted) {
    // The pointer is kept to prove that the same object changes roles: after the double tap it is
    // the current model and the spare place is empty.
    engine::GameObject* spare = helmet->SpareModel();
    ASSERT_NE(spare, nullptr) << "made as the run started";
    EXPECT_FALSE(spare->activeInHierarchy()) << "waiting unseen under the switched-off bone";
    EXPECT_EQ(spare->transform().parent()->gameObject().name, "helmetRoot");
    DoubleTap();
    EXPECT_EQ(helmet->CurrentModel(), spare);
    EXPECT_TRUE(spare->activeInHierarchy());
    EXPECT_EQ(helmet->SpareModel(), nullptr);
    RunOut();
    EXPECT_EQ(helmet->CurrentModel(), nullptr);
    DoubleTap();
    EXPECT_NE(helmet->CurrentModel(), nullptr) << "a second helmet in the run is made when it goes on";
}

TEST_F(HelmetTest, ASwitchedOnThemePaintsTheBoardOnTheTrackAsInTheShop) {
    using H = Helmets::HelmType;
    const engine::GameObject* spare = helmet->SpareModel();  // made before the theme was switched on
    HelmetManager& manager = HelmetManager::Instance();
    manager.SetCurrentHelmet(H::normal);
    // The slot calls count from 0 while GetTheme is given 2 for the same theme: slot 0 goes with
    // theme 1, slot 1 with theme 2.
    const auto id = HelmetThemes::Instance().GetThemeIdentifier(H::normal, 1);
    // Unlocking has to come before equipping, as the manager refuses a set the player does not
    // own.
    PlayerInfo::Instance().UnlockTheme(H::normal, id);
    manager.SetCustomSetEquipped(H::normal, 1, true);
    const HelmetThemes::HelmetTheme* theme = HelmetThemes::Instance().GetTheme(H::normal, 2);
    ASSERT_NE(theme, nullptr);
    DoubleTap();
    ASSERT_NE(helmet->CurrentModel(), nullptr);
    EXPECT_NE(helmet->CurrentModel(), spare) << "a model made for another look is not used";
    engine::Transform* deck = helmet->CurrentModel()->transform().Find("deck");
    ASSERT_NE(deck, nullptr);
    const engine::Color c = deck->gameObject().GetComponent<engine::MeshRenderer>()->color;
    // The theme stores its channels as 0 to 255 and the mesh as 0 to 1, so 51 becomes 0.2. The
    // tolerance of 0.0001 is far below one colour step, which is about 0.0039.
    EXPECT_NEAR(c.r, theme->buttonBgColor.r / 255.f, 1e-4f);
    EXPECT_NEAR(c.g, theme->buttonBgColor.g / 255.f, 1e-4f);
    EXPECT_NEAR(c.b, theme->buttonBgColor.b / 255.f, 1e-4f);
}

// SetUp gave the profile ten helmets, so the loop uses up the whole stock first. The refusal is
// then checked in both places that could hold a started helmet: its own flag and the attachment
// collection.
TEST_F(HelmetTest, WithoutAHelmetInStockADoubleTapStartsNothing) {
    PlayerInfo& profile = PlayerInfo::Instance();
    while (profile.GetUpgradeAmount(PropType::helmet) > 0) profile.UseUpgrade(PropType::helmet);
    DoubleTap();
    EXPECT_FALSE(helmet->isActive);
    EXPECT_FALSE(attachments->IsActive(*helmet));
}

TEST_F(HelmetTest, RunningOutInTheAirJumpsInsteadOfRunning) {
    struct Case {
        const char* name;
        bool inTheAir;
        Character::CriticalHitType lastHit;
        const char* event;
    } cases[] = {
        {"on the ground", false, Character::CriticalHitType::None, "run"},
        {"in the air", true, Character::CriticalHitType::None, "jump"},
        {"in the air after a water hit", true, Character::CriticalHitType::FallIntoWater, "jumpFromWater"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one run, and two of them end in a jump. Each therefore waits until the
        // character has landed and the helmet can be started again.
        ASSERT_TRUE(
            RunUntil([&] { return Ready() && character->IsGrounded.Value() && !character->IsJumping(); }, 2));
        DoubleTap();
        ASSERT_TRUE(helmet->isActive);
        if (k.inTheAir) {
            character->Jump();
            Step();
            ASSERT_TRUE(character->IsJumping());
        }
        // The last hit chooses between the two kinds of jump, so it is set before the helmet runs
        // out. The list is cleared here as well, so that it holds only what the expiry itself
        // raises.
        game->type = k.lastHit;
        events.clear();
        RunOut();
        EXPECT_EQ(events, (std::vector<std::string>{"end", k.event}));
        EXPECT_TRUE(Ready());
        // Put back so that the next case does not start its helmet with a water hit left over.
        game->type = Character::CriticalHitType::None;
    }
}

TEST_F(HelmetTest, ACrashIsAbsorbedThenTheWayAheadIsClearedAndTheHelmetCoolsDown) {
    DoubleTap();
    // Read after the double tap, so the helmet in use is already paid for. The stock - 1 at the
    // end of the test therefore stands for the second helmet.
    const int stock = Stock();
    const float start = engine::Time::time();
    game->OnCriticalHit(Character::CriticalHitType::Train);  // the running state calls Die()
    EXPECT_FALSE(game->isDead) << "the helmet takes the crash";
    // The halt is already requested when the crash call returns; the end and the cooldown are
    // checked one frame later.
    EXPECT_EQ(helmet->Stop(), CharacterAttachment::StopFlag::Halt);
    Step();
    EXPECT_FALSE(helmet->isActive);
    EXPECT_TRUE(helmet->isInCooldown);
    EXPECT_TRUE(helmet->IsRecovering());
    // The jump callback comes with the end of the helmet, ahead of the jump itself: the character
    // leaves the ground only after the particle delay, which is measured below.
    EXPECT_EQ(events, (std::vector<std::string>{"end", "jump"}));
    ASSERT_NE(character->helmetCrashParticleSystem.get(), nullptr);
    EXPECT_TRUE(character->helmetCrashParticleSystem->gameObject().activeSelf());
    EXPECT_EQ(game->characterState.get(), game->running.get()) << "the run goes on";

    DoubleTap();  // during the recovery: nothing starts, nothing is used, the recovery goes on
    EXPECT_EQ(Stock(), stock);
    EXPECT_TRUE(helmet->IsRecovering());

    // The recovery jump, WaitForParticlesDelay seconds after the crash.
    ASSERT_TRUE(RunUntil([&] { return character->IsJumping(); }, 2));
    EXPECT_NEAR(engine::Time::time() - start, helmet->WaitForParticlesDelay, 0.05f);
    // The speed is read after the frame in which the jump was seen, so the margin of 4 leaves room
    // for what the frame has already taken off.
    EXPECT_NEAR(character->verticalSpeed, character->CalculateJumpVerticalSpeed(10), 4.f);

    // Then slowMotionDistance x the normalised speed more, and the crash effect goes out.
    const float jumpedAt = engine::Time::time();
    // Turns a distance into seconds. For instance, a distance of 60 at a normalised speed of 1 and
    // a level speed of 120 would take 0.5 s.
    const float expected = helmet->slowMotionDistance * game->NormalizedGameSpeed() / game->currentLevelSpeed;
    ASSERT_TRUE(RunUntil([&] { return !helmet->IsRecovering(); }, 3));
    EXPECT_NEAR(engine::Time::time() - jumpedAt, expected, 0.05f);
    EXPECT_FALSE(character->helmetCrashParticleSystem->gameObject().activeSelf());
    EXPECT_FALSE(attachments->IsActive(*helmet));
    // Recovery and cooldown are separate: the recovery is over and the attachment is gone, yet the
    // helmet still may not start. The cooldown is timed from the crash, not from this moment.
    EXPECT_TRUE(helmet->isInCooldown);

    DoubleTap();  // cooling down: nothing starts, nothing is used
    EXPECT_FALSE(helmet->isActive);
    EXPECT_EQ(Stock(), stock);

    // The statistics end the cooldown WaitForParticlesDelay + 5 s after the crash.
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 8));
    EXPECT_NEAR(engine::Time::time() - start,
                helmet->WaitForParticlesDelay + GameStats::kHelmetCooldownSeconds, 0.1f);
    DoubleTap();
    EXPECT_TRUE(helmet->isActive);
    EXPECT_EQ(Stock(), stock - 1);
}

// Leaving for the menu is a third way to end, next to expiry and crash. The end callback still
// fires, but there is no sound, no follow-up move and no cooldown to wait for.
TEST_F(HelmetTest, BackToTheMenuEndsTheHelmetSilentlyAndLeavesItReady) {
    DoubleTap();
    const int powerDowns = Sounds("powerdown"), crashes = Sounds(helmet->CrashSound);
    BackToMenu();
    EXPECT_TRUE(Ready());
    EXPECT_EQ(Sounds("powerdown"), powerDowns);
    EXPECT_EQ(Sounds(helmet->CrashSound), crashes);
    EXPECT_EQ(events, (std::vector<std::string>{"end"})) << "neither run nor jump";
    EXPECT_EQ(helmet->CurrentModel(), nullptr);
}

TEST_F(HelmetTest, ARecoveryCutShortEndsThereAndNeverResumesInTheNextRun) {
    struct Case {
        const char* name;
        bool death;
    } cases[] = {{"by a death", true}, {"by the menu", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(RunUntil([&] { return Ready(); }, 1));
        DoubleTap();
        // The running helmet absorbs this death, which is what starts the recovery that each case
        // then cuts short.
        game->Die();
        Step();
        ASSERT_TRUE(helmet->IsRecovering());
        if (k.death) {
            game->Die();  // no helmet any more: the run is lost
            EXPECT_TRUE(game->isDead);
            EXPECT_FALSE(helmet->IsRecovering());
            // The revive offer is declined with the back key.
            ASSERT_TRUE(RunUntil(
                [&] { return SaveMePopup::Instance() && SaveMePopup::Instance()->IsOffering(); }, 8));
            // The offer has to be answered before the game goes on to the top menu, which the next
            // line waits for.
            SaveMePopup::Instance()->CloseSaveMe();
            ASSERT_TRUE(RunUntil([&] { return game->IsInTopMenu.Value(); }, 8));
            StepSeconds(0.3f);
            // The game-over screen's menu button, then away with the menu's arrival hints.
            UIScreenController* ui = UIScreenController::Instance();
            ui->PushScreen("FrontUI");
            while (!ui->IsPopupQueueEmpty()) ui->ClosePopup();
        } else {
            BackToMenu();
            EXPECT_FALSE(helmet->IsRecovering());
        }
        EXPECT_TRUE(Ready()) << "the menu stage ends the cooldown";
        StartRun(0);
        const float runStart = engine::Time::time();
        // Once set, this stays true, so a jump that begins and ends inside the 1.5 s window is
        // still caught. The limit of 2 s only stops the loop if the window never closes.
        bool jumped = false;
        RunUntil(
            [&] {
                jumped = jumped || character->IsJumping();
                return engine::Time::time() - runStart > 1.5f;
            },
            2);
        EXPECT_FALSE(jumped) << "no recovery jump in the new run";
        EXPECT_FALSE(attachments->IsActive(*helmet));
    }
}

TEST_F(HelmetTest, AbilitiesFollowTheEquippedThemes) {
    using A = Helmet::HelmAbility;
    using H = Helmets::HelmType;
    struct Case {
        const char* name;
        H type;
        bool theme1, theme2;
        // The order counts, since whole lists are compared: the base set or its replacement first,
        // then what the second theme adds. For skater with both themes, the first puts Jumper in
        // place of None and the second appends Speed, giving Jumper, Speed.
        std::vector<A> abilities;
    } cases[] = {
        {"plain board", H::normal, false, false, {A::None}},
        {"theme that keeps the base set", H::normal, true, false, {A::None, A::Vanity}},
        {"theme that replaces the base set", H::bouncer, true, false, {A::Jumper}},
        {"second theme only", H::skater, false, true, {A::None, A::Speed}},
        {"both themes, the first replaces the base", H::skater, true, true, {A::Jumper, A::Speed}},
        {"a theme the helmet does not have", H::glider, true, true, {A::Glider}},
    };
    HelmetManager& manager = HelmetManager::Instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        manager.SetCurrentHelmet(k.type);
        // A slot without a theme gives the identifier none and is skipped. Glider has nothing to
        // unlock here, so the equip calls below must leave its base set as it is.
        for (int slot = 0; slot < 2; ++slot)
            if (auto id = HelmetThemes::Instance().GetThemeIdentifier(k.type, slot);
                id != HelmetThemes::ThemeIdentifier::none)
                PlayerInfo::Instance().UnlockTheme(k.type, id);
        // Both slots are written in every case, false included, so a case does not depend on what
        // an earlier one switched on for the same helmet.
        manager.SetCustomSetEquipped(k.type, 0, k.theme1);
        manager.SetCustomSetEquipped(k.type, 1, k.theme2);
        EXPECT_EQ(helmet->SetupAbilitys(nullptr), k.abilities);
        // The abilities were set up directly, without a helmet running, so no helmet end will take
        // them back before the next case.
        helmet->ResetAbilitys();
    }
}

TEST_F(HelmetTest, WhatAnAbilitySwitchesOnEndsWithTheHelmet) {
    using H = Helmets::HelmType;
    LongMagnet* longMagnet = LongMagnet::Instance();
    SuperShoes* shoes = attachments->SuperShoes();
    ASSERT_NE(longMagnet, nullptr);
    ASSERT_NE(shoes, nullptr);
    HelmetManager& manager = HelmetManager::Instance();
    struct Case {
        const char* name;
        H type;
        // Called only once the helmet is on. The lambdas hold the test's local variables by
        // reference, which works because the table does not outlive them.
        std::function<bool()> switchedOn;
    } cases[] = {
        {"lowrider squeezes the collider", H::stubby,
         [&] { return character->SqueezeCollider().Holds(helmet); }},
        {"glider holds the long magnet", H::glider, [&] { return longMagnet->IsOn(); }},
        {"jumper pauses the shoes and holds the magnet", H::bouncer,
         [&] { return shoes->Paused() && longMagnet->IsOn(); }},
        {"high speed selects the fast ramp", H::rocket,
         [&] { return game->selectedHelmSpeedInfo.max == game->highSpeedInfo.max; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The type is chosen before the double tap because the abilities are those of the current
        // helmet at its start.
        manager.SetCurrentHelmet(k.type);
        ASSERT_TRUE(RunUntil([&] { return Ready(); }, 1));
        DoubleTap();
        ASSERT_TRUE(helmet->isActive);
        // The speed blends from one ramp to the other over trasitionTime, so it is read a little
        // after the blend has finished.
        StepSeconds(game->trasitionTime + 0.1f);
        EXPECT_TRUE(k.switchedOn());
        // The table checks which ramp is selected; this checks that the speed in use has really
        // arrived there.
        if (k.type == H::rocket) EXPECT_NEAR(game->currentSpeedInfo.max, game->highSpeedInfo.max, 0.5f);
        RunOut();
        StepSeconds(game->trasitionTime + 0.1f);
        // Every effect is checked after every helmet, not just the one it switched on, so a
        // leftover from any case shows up at once.
        EXPECT_FALSE(character->SqueezeCollider().Holds(helmet));
        EXPECT_FALSE(longMagnet->IsOn());
        EXPECT_FALSE(shoes->Paused());
        EXPECT_NEAR(game->currentSpeedInfo.max, game->speed.max, 0.5f) << "back on the plain ramp";
        EXPECT_FALSE(helmet->IsJumper() || helmet->IsGlider() || helmet->IsLowrider() ||
                     helmet->IsHighSpeedHelm());
    }
}

TEST_F(HelmetTest, TheHighSpeedBoostRestsDuringAJetpackFlightAndComesBackAtLanding) {
    HelmetManager::Instance().SetCurrentHelmet(Helmets::HighSpeedType);
    DoubleTap();
    StepSeconds(game->trasitionTime + 0.1f);
    ASSERT_NEAR(game->currentSpeedInfo.max, game->highSpeedInfo.max, 0.5f);
    // No frame runs between this reading and the start of the flight. That is why the two times
    // can be compared as equal floats, without a margin.
    const float helmetLeft = helmet->PowerupRecord()->timeLeft;
    engine::GameObject* board = CharacterAttachment::FindCharacterPart("helmetRoot");
    ASSERT_NE(board, nullptr);

    game->StartFlypack();
    StepSeconds(game->trasitionTime + 0.1f);
    EXPECT_NEAR(game->currentSpeedInfo.max, game->speed.max, 0.5f) << "no boost in the air";
    // The flight hides the board by switching off its bone, while the helmet itself stays active.
    // After landing, the same bone is on again.
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(helmet->isActive);
    EXPECT_FLOAT_EQ(helmet->PowerupRecord()->timeLeft, helmetLeft)
        << "the helmet's time stands still in flight";

    // Landing starts a new blend back to the fast ramp, so the transition time is waited for a
    // second time.
    ASSERT_TRUE(RunUntil([&] { return !game->IsInFlypackMode(); }, 15));
    StepSeconds(game->trasitionTime + 0.1f);
    EXPECT_NEAR(game->currentSpeedInfo.max, game->highSpeedInfo.max, 0.5f);
    EXPECT_TRUE(board->activeSelf());
}

}  // namespace
