// The screens of a run: the in-run display (score, multiplier, countdown, power-up timers, the
// booster offer), the pause screen and the game-over screen with its single booking of the coins.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/data/TasksManager.h"
#include "game/platform/OlvarSdk.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/FreeRewardManager.h"
#include "game/rewards/RewardManager.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/scoring/GameStats.h"
#include "game/text/Strings.h"
#include "game/ui/CelebrationPopup.h"
#include "game/ui/CharacterScreenManager.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/SlideinPowerupButton.h"
#include "game/ui/SlideinPowerupHelper.h"
#include "game/ui/UIModelController.h"
#include "game/ui/UIPowerupHandler.h"
#include "game/ui/UIPowerupHelper.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"
#include "support/MissionRecorder.h"
#include "support/WorldFixture.h"

namespace {

// Checks score formatting on its own, then plays real runs in the game scene to test the screens
// around them. RunScreensTest supplies the path most tests share: StartRun leaves the menu and
// fetches the in-run display, Crash ends the run at the game-over screen, and BackToMenu makes
// another run possible within the same test. The tests tap buttons or call screens directly, let
// simulated time pass and compare labels with the shared statistics and the player's profile.
// Because that state carries over between runs, tests that loop set their stock or starting
// balance anew each time.
TEST(IngameScoreTest, TheScoreReadsAtLeastSixDigits) {
    // clang-format off
    const struct { int score; const char* text; } cases[] = {
        {0, "000000"}, {7, "000007"}, {123456, "123456"}, {1234567, "1234567"},
    };
    // clang-format on
    std::string text;
    for (const auto& c : cases) {
        // The same string is passed for each case, so the formatter must replace its content and
        // not append. Six digits is a minimum: 7 is padded to 000007, while 1234567 keeps all
        // seven.
        IngameScreen::FormatScore(c.score, text);
        EXPECT_EQ(text, c.text) << c.score;
    }
}

class RunScreensTest : public GameSceneFixture {
public:
    // Returns only when the runner is in its running state, past the start of the run. hud is
    // fetched afterwards, so tests must call this before they use hud or Multiplier.
    void StartRun() {
        ASSERT_TRUE(TapButton("FrontUI", "PlayButton"));
        ASSERT_TRUE(
            headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
        hud = IngameScreen::Instance();
        ASSERT_NE(hud, nullptr);
    }
    // Crashes the runner and waits for the game-over screen (the revive offer declines itself).
    GameOverScreen* Crash() {
        // The hit starts the end of the run, but either the game-over screen or a revive offer can
        // come next, so the wait accepts both.
        game->OnCriticalHit(Character::CriticalHitType::Train);
        // The revive offer, when it comes, is declined with its back key.
        headless().RunUntil(
            [&] {
                return ui->TopScreen() == "GameoverUI" ||
                       (SaveMePopup::Instance() && SaveMePopup::Instance()->IsOffering());
            },
            900);
        if (SaveMePopup* offer = SaveMePopup::Instance(); offer && offer->IsOffering()) offer->CloseSaveMe();
        // Passes at once when no offer came and the game-over screen is already up.
        EXPECT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 900));
        UIBaseScreen* s = ui->GetScreenFromCache("GameoverUI");
        // Null when the screen is not in the cache, so callers that use the result check it first.
        return s ? s->gameObject().GetComponent<GameOverScreen>() : nullptr;
    }
    // Back on the main menu with nothing in front of it.
    void BackToMenu() {
        if (ui->TopScreen() != "FrontUI") ui->GoToMainMenuFromGame();
        // Arriving at the menu can queue popups of its own, so a few frames pass before the queue
        // is emptied.
        Step(5);
        while (!ui->IsPopupQueueEmpty()) ui->ClosePopup();
        Step(2);
    }
    std::string Multiplier() { return hud->multiplierLabel->text; }

    IngameScreen* hud = nullptr;
};

TEST_F(RunScreensTest, TheDisplayShowsTheRunAndItsScoreGrowsOnlyWhileItIsUp) {
    StartRun();
    EXPECT_TRUE(TasksManager::Instance().inRun());
    StepSeconds(2);
    GameStats& stats = GameStats::Instance();
    EXPECT_GT(stats.score.value(), 0);
    std::string expected;
    IngameScreen::FormatScore(stats.score.value(), expected);
    EXPECT_EQ(hud->scoreLabel->text, expected);
    // No frame is stepped before the label is read, so it has to follow a change of the coins
    // immediately.
    stats.coins += 3;
    EXPECT_EQ(hud->coinLabel->text, std::to_string(stats.coins.value()));
    EXPECT_EQ(Multiplier(), "x" + std::to_string(PlayerInfo::Instance().scoreMultiplier()));
    ASSERT_TRUE(TapButton("IngameUI", "PauseButton"));
    ASSERT_EQ(ui->TopScreen(), "PauseUI");
    // The score is taken after the pause screen is up, so points earned before the tap don't
    // disturb the comparison.
    const int paused = stats.score.value();
    StepSeconds(1);
    EXPECT_EQ(stats.score.value(), paused) << "no score while paused";
}

TEST_F(RunScreensTest, TheBoosterCountsTheMultiplierUpHalfASecondAStep) {
    StartRun();
    PlayerInfo& profile = PlayerInfo::Instance();
    // The steps below depend on starting from 1: the profile jumps straight to 6, and only the
    // label counts up through x2 to x6.
    ASSERT_EQ(profile.scoreMultiplier(), 1);
    GameStats::Instance().SetScoreBoosterActivated(true);
    ASSERT_EQ(profile.scoreMultiplier(), 6);
    EXPECT_EQ(Multiplier(), "x2") << "the first step at once";
    // clang-format off
    const struct { float at; const char* text; bool done; } steps[] = {
        {0.25f, "x2", false}, {0.75f, "x3", false}, {1.25f, "x4", false}, {1.75f, "x5", false},
        {2.25f, "x6", false}, {2.75f, "x6", false}, {3.25f, "x6", true},
    };
    // clang-format on
    float now = 0;
    // Samples fall midway between steps, so a frame more or less doesn't matter: x3 is due at 0.5
    // s and read at 0.75 s. The label reaches x6 at about 2 s, but counts as done only somewhere
    // between 2.75 and 3.25 s.
    for (const auto& s : steps) {
        // StepSeconds takes a duration, while the table holds times since the start.
        StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Multiplier(), s.text) << s.at;
        EXPECT_EQ(hud->isMultiplierLabelUpdated(), s.done) << s.at;
    }
    const engine::Color c = hud->multiplierLabel->color;
    EXPECT_NEAR(c.b, hud->SCOREBOOSTER_ACTIVE_COLOR.b, 0.05f) << "it ends in the booster's colour";
    EXPECT_NEAR(c.r, hud->SCOREBOOSTER_ACTIVE_COLOR.r, 0.05f);
}

TEST_F(RunScreensTest, ResumingCountsDownOnRealTimeAndFocusLossHoldsTheCount) {
    StartRun();
    ASSERT_TRUE(TapButton("IngameUI", "PauseButton"));
    ASSERT_TRUE(game->isPaused());
    ASSERT_TRUE(TapButton("PauseUI", "Resume"));
    ASSERT_EQ(ui->TopScreen(), "IngameUI");
    ASSERT_TRUE(hud->countingDown());
    // Game time stands still throughout the countdown, so the count can't be driven by it.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // 3 - 0.3 * 1.75 = 2.475, and the label rounds up to 3.
    StepSeconds(0.3f);
    EXPECT_EQ(hud->countdownLabel->text, "3");
    StepSeconds(0.4f);  // 0.7 s: 3 - 0.7 * 1.75 = 1.78
    EXPECT_EQ(hud->countdownLabel->text, "2");
    EXPECT_GT(hud->countdownLabel->scale.x, 1.f) << "each digit grows";
    EXPECT_TRUE(hud->countdownBackdrop->activeInHierarchy()) << "the digit stands on its disc";

    ui->OnApplicationFocus(false);
    // The remaining count is noted after focus is lost and must be the same three seconds later.
    const float held = hud->countdownSeconds();
    StepSeconds(3);
    EXPECT_FLOAT_EQ(hud->countdownSeconds(), held) << "time away does not count";
    EXPECT_TRUE(game->isPaused());
    ui->OnApplicationFocus(true);
    Step(2);
    EXPECT_EQ(ui->TopScreen(), "PauseUI") << "coming back pauses again";
    ASSERT_TRUE(TapButton("PauseUI", "Resume"));
    // The second Resume starts again from 3 and not from the held value: after 1.6 s, 3 - 1.6 *
    // 1.75 = 0.2 is left and the game is still paused; another 0.2 s takes it below zero.
    StepSeconds(1.6f);
    EXPECT_TRUE(game->isPaused()) << "3 counts take 3 / 1.75 = 1.71 s";
    StepSeconds(0.2f);
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(hud->countingDown());
    EXPECT_FALSE(hud->countdownBackdrop->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(RunScreensTest, AReturnToTheAppKeepsTheResumeButtonShutForASecond) {
    StartRun();
    ASSERT_TRUE(TapButton("IngameUI", "PauseButton"));
    auto* pause = ui->GetScreenFromCache("PauseUI")->gameObject().GetComponent<PauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->IsWaiting());
    auto* resume = pause->Part<engine::ui::UIButton>("Resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->text, "Resume");
    // Leaving and returning are sent back to back, so the wait must begin with the return, however
    // short the absence was.
    world().SendApplicationPause(true);
    world().SendApplicationPause(false);
    EXPECT_TRUE(pause->IsWaiting());
    // Pushes the screen directly, without the button, to show that the way back itself is blocked
    // and not just the button.
    ui->PushScreen("IngameUI");
    EXPECT_EQ(ui->TopScreen(), "PauseUI") << "the way back stays shut while it waits";
    EXPECT_EQ(resume->text, Strings::Instance().Get(LanguageKey::RESUME_BUTTON_HELPER_WAIT));
    StepSeconds(1.1f);
    EXPECT_FALSE(pause->IsWaiting());
    EXPECT_EQ(resume->text, Strings::Instance().Get(LanguageKey::RESUME_BUTTON_HELPER_RESUME));
    ui->PushScreen("IngameUI");
    EXPECT_EQ(ui->TopScreen(), "IngameUI");
}

TEST_F(RunScreensTest, PowerupTimersFillTwoColumnsNewestFirst) {
    // Counted before the run starts, so that a failed icon lookup while the slots are being made
    // would show as an extra warning.
    const int warnings = world().log.Count(engine::Log::Level::Warning);
    StartRun();
    GameStats& stats = GameStats::Instance();
    auto* handler = hud->gameObject().GetComponentInChildren<UIPowerupHandler>();
    ASSERT_NE(handler, nullptr);
    // Registered in this order, so a higher index in the active list means a newer power-up.
    const PropType kinds[] = {PropType::coinmagnet, PropType::supershoes, PropType::doubleMultiplier};
    // The slots are made ahead, one a frame, parked: a power-up's start makes none. Their icons are
    // looked up then, only those a timer can show (every one of them exists).
    for (int i = 0; i < UIPowerupHandler::kSlotsAhead; ++i) Step();
    EXPECT_EQ(world().log.Count(engine::Log::Level::Warning), warnings);
    const std::size_t ahead = handler->slots().size();
    EXPECT_EQ(ahead, std::size_t(UIPowerupHandler::kSlotsAhead));
    for (const auto& slot : handler->slots()) EXPECT_FALSE(slot->gameObject().activeSelf());
    // Expected per slot k: the entry it shows (index into the list), the column and whether it sits on
    // the bottom row.
    // clang-format off
    const struct { int n; std::vector<int> shows; std::vector<bool> right; std::vector<bool> bottom; } cases[] = {
        {1, {0},       {false},              {true}},
        {2, {1, 0},    {false, true},        {true, true}},
        {3, {2, 1, 0}, {false, true, false}, {false, true, true}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        stats.ClearPowerups();
        for (int i = 0; i < c.n; ++i) stats.RegisterPowerup(kinds[i]);
        Step();
        const auto& active = stats.GetActivePowerups();
        ASSERT_EQ(int(active.size()), c.n);
        // The bottom row is taken as the lowest y among the slots in use. Parked slots stay out of
        // it, because they sit at -1000 and would always be the minimum.
        float bottomY = 1e9f;
        for (int k = 0; k < c.n; ++k) bottomY = std::min(bottomY, handler->slots()[k]->containerPosition().y);
        for (int k = 0; k < c.n; ++k) {
            const UIPowerupHelper* slot = handler->slots()[std::size_t(k)].get();
            ASSERT_NE(slot, nullptr);
            EXPECT_TRUE(slot->gameObject().activeSelf());
            EXPECT_EQ(slot->powerup(), active[std::size_t(c.shows[k])].get()) << k;
            EXPECT_EQ(slot->rightAnchored(), c.right[k]) << k;
            EXPECT_EQ(slot->containerPosition().y == bottomY, c.bottom[k]) << k;
        }
        for (std::size_t k = std::size_t(c.n); k < handler->slots().size(); ++k)
            EXPECT_FALSE(handler->slots()[k]->gameObject().activeSelf()) << "a spare slot is parked";
        // The handler must reuse the slots made ahead; a changed count means that a timer's start
        // created one.
        EXPECT_EQ(handler->slots().size(), ahead);
    }
    stats.ClearPowerups();
    Step();
    for (const auto& slot : handler->slots()) EXPECT_EQ(slot->containerPosition().y, -1000.f);
}

TEST_F(RunScreensTest, HeadstartTapsUseOneEachAndTheButtonLeavesWithTheLast) {
    // clang-format off
    const struct { int stock; bool shownAfterFirst; } cases[] = {{1, false}, {2, true}};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        PlayerInfo& profile = PlayerInfo::Instance();
        // Adds the difference to what the profile holds, which may be negative, so the stock is
        // exact whatever it was before. It is set before the run because the offer appears at the
        // run's start.
        profile.IncreaseUpgradeAmount(PropType::headstart2000,
                                      c.stock - profile.GetUpgradeAmount(PropType::headstart2000));
        BackToMenu();
        StartRun();
        SlideinPowerupHelper* offer = hud->slideinPowerupHelper();
        ASSERT_NE(offer, nullptr);
        // Slot 0 of the offer is the headstart and slot 1 the score booster.
        SlideinPowerupButton* button = offer->powerupButtons[0].get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->colliderEnabled()) << "the offer slid in at the run start";
        EXPECT_EQ(offer->currentHeadstartGear(), 0);
        button->Send();
        EXPECT_EQ(profile.GetUpgradeAmount(PropType::headstart2000), c.stock - 1);
        EXPECT_EQ(button->amount(), c.stock - 1);
        // The collider stands for the button being on offer: with a stock of 1 it goes with the
        // first tap, with 2 it stays for one more.
        EXPECT_EQ(button->colliderEnabled(), c.shownAfterFirst);
        EXPECT_EQ(game->characterState.get(), game->Jetpack()) << "the headstart flies";
        if (c.stock == 2) {
            button->Send();
            EXPECT_EQ(profile.GetUpgradeAmount(PropType::headstart2000), 0);
            EXPECT_FALSE(button->colliderEnabled());
        }
        // The timeout that removes an unused offer must no longer be pending, even after the last
        // headstart is gone.
        EXPECT_FALSE(offer->autoHidePending()) << "a used headstart keeps the offer from timing out";
    }
}

TEST_F(RunScreensTest, TheOfferLeavesAfterFiveSecondsOrWhenTheReviveOfferShows) {
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::scorebooster, 1);
    StartRun();
    SlideinPowerupButton* button = hud->slideinPowerupHelper()->powerupButtons[1].get();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->colliderEnabled());
    // The two samples, at 4.8 s and 5.2 s, bracket the five seconds.
    StepSeconds(4.8f);
    EXPECT_TRUE(button->colliderEnabled());
    StepSeconds(0.4f);
    EXPECT_FALSE(button->colliderEnabled());
    // An empty stock cannot fly a headstart.
    SlideinPowerupHelper* offer = hud->slideinPowerupHelper();
    offer->ShowPowerups();
    // Calls the click handler directly, since with no headstart in stock the button can't be
    // relied on to pass a tap.
    offer->SlideinPowerupClicked(0);
    EXPECT_NE(game->characterState.get(), game->Jetpack());
    EXPECT_EQ(offer->currentHeadstartGear(), 0);
    // No frame is stepped after queuing, so the offer must be hidden by the queuing itself.
    ui->QueuePopup("SaveMePopup");
    EXPECT_FALSE(button->colliderEnabled()) << "hidden for the revive offer";
}

TEST_F(RunScreensTest, TheRunsCoinsAreBookedOnceWithOrWithoutRewardsWaiting) {
    for (const bool rewards : {false, true}) {
        SCOPED_TRACE(rewards);
        BackToMenu();
        StartRun();
        GameStats::Instance().coins += 40;
        // Coins collected in a run don't touch the balance until they are booked, so it can be
        // read after the 40 are added. It is read anew in each round because the first round's
        // coins stay in the profile.
        const int before = PlayerInfo::Instance().amountOfCoins();
        int boxCoins = 0;  // the box's own prize, paid when it is opened
        if (rewards) {
            RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
            // A copy, taken while the reward is still waiting, because opening the box settles it.
            // Its kind is not fixed; only a coin prize changes the balance checked below.
            const CelebrationReward box = RewardManager::Instance().GetWeeklyHuntRewardsToUnlock().back();
            if (box.rewardType == CelebrationRewardType::coins) boxCoins = box.amount;
        }
        // Created before the crash so that it hears the missions reported when the run ends.
        MissionRecorder missions;
        GameOverScreen* over = Crash();
        ASSERT_NE(over, nullptr);
        const int coins = GameStats::Instance().coins.value();
        // At least 40, as the runner may have picked up more on the way; later checks use the
        // actual number.
        ASSERT_GE(coins, 40);
        if (rewards) {
            ASSERT_EQ(ui->GetCurrentPopupName(), "CelebrationPopup");
            EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), before) << "booked after the celebration";
            EXPECT_EQ(over->scoreLabel->text, std::to_string(GameStats::Instance().score.value()))
                << "the bare score first";
            auto* celebration =
                ui->GetScreenFromCache("CelebrationPopup")->gameObject().GetComponent<CelebrationPopup>();
            // The first tap opens the box, and the second, once the popup waits for input again,
            // closes it. Only then does the game-over screen book the run's coins.
            ASSERT_TRUE(TapButton("CelebrationPopup", "Tap"));
            ASSERT_TRUE(headless().RunUntil([&] { return celebration->isWaitingForInput(); }, 900));
            ASSERT_TRUE(TapButton("CelebrationPopup", "Tap"));
        }
        EXPECT_EQ(PlayerInfo::Instance().amountOfCoins() - before, coins + boxCoins);
        // Repeats the step that books the coins, which must notice that it has already run.
        over->SetupAfterChest();
        EXPECT_EQ(PlayerInfo::Instance().amountOfCoins() - before, coins + boxCoins)
            << "a second call books nothing";
        // The final score includes the coins converted to points, unlike the bare score shown
        // during a celebration.
        EXPECT_EQ(over->scoreTo,
                  GameStats::Instance().score.value() + GameStats::CoinToScoreConversion(coins));
        // The mission total is compared exactly, so a second report of the same coins would fail
        // here.
        EXPECT_EQ(missions.Total(TaskTarget::GetExactlyAmountOfCoins), coins);
        EXPECT_FALSE(TasksManager::Instance().inRun());
    }
}

TEST_F(RunScreensTest, DoubleCoinsPaysOnceWhateverTheVideoReports) {
    StartRun();
    GameStats::Instance().coins += 25;
    GameOverScreen* over = Crash();
    ASSERT_NE(over, nullptr);
    const int coins = GameStats::Instance().coins.value();
    StepSeconds(0.2f);
    EXPECT_TRUE(over->doubleButtonActive());
    // The run's own coins are already in this balance, so doubling may add them only once more:
    // with 25 collected, 25 and not 50.
    const int booked = PlayerInfo::Instance().amountOfCoins();
    over->DoubleOnClick();
    EXPECT_FALSE(over->doubleButtonActive());
    // A late second report and reports of other videos change nothing.
    OlvarSdkListener::OnAdEvent().Invoke(AdEventType::RewardAdShowFinished, OlvarSdk::kRewardDoubleCoins, "");
    OlvarSdkListener::OnAdEvent().Invoke(AdEventType::RewardAdShowFinished, OlvarSdk::kRewardRevive, "");
    over->DoubleOnClick();
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), booked + coins);
    // The local package's video plays its three seconds (the game frozen), then reports once more.
    StepSeconds(4.f);
    // The label shows the doubled amount, 50 for 25 collected, although the balance grew by only
    // half of that after the click.
    EXPECT_EQ(over->collectedCoinLabel->text, std::to_string(2 * coins));
    EXPECT_EQ(PlayerInfo::Instance().amountOfCoins(), booked + coins);
}

TEST_F(RunScreensTest, TheRatingMarkIsSetByTheFirstGameOverOnly) {
    ASSERT_FALSE(world().prefs.HasKey(GameOverScreen::kRatingKey));
    StartRun();
    Crash();
    EXPECT_EQ(world().prefs.GetInt(GameOverScreen::kRatingKey), 1);
    // Sets by hand the value that an answer leaves behind, so the second game over can be seen not
    // to put it back to 1.
    world().prefs.SetInt(GameOverScreen::kRatingKey, 2);
    ASSERT_TRUE(TapButton("GameoverUI", "Play")) << "play again";
    ASSERT_EQ(ui->TopScreen(), "IngameUI");
    ASSERT_TRUE(headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
    Crash();
    EXPECT_EQ(world().prefs.GetInt(GameOverScreen::kRatingKey), 2);
}

// The rating strip under the numbers: not at the first game over, then at each one until the player
// answers it (either way), after which neither it nor the character screen's request comes back.
TEST_F(RunScreensTest, TheRatingStripAsksFromTheSecondGameOverUntilAnswered) {
    // Opens the game-over screen without playing a run, since the strip depends on the stored mark
    // and not on a result.
    auto over = [&] {
        ui->PushScreen("GameoverUI");
        Step(2);
        return ui->GetScreenFromCache("GameoverUI")->gameObject().GetComponent<GameOverScreen>();
    };
    auto shows = [&](const char* child) {
        engine::Transform* t = ui->GetScreenFromCache("GameoverUI")->transform().Find(child);
        return t && t->gameObject().activeInHierarchy();
    };
    auto back = [&] {
        ui->PushScreen("FrontUI");
        Step(2);
    };
    over();
    EXPECT_FALSE(shows("RatePanel")) << "the first game over only sets the mark";
    back();

    // "Yes": the stars, then thanks.
    GameOverScreen* screen = over();
    EXPECT_TRUE(shows("RatePanel"));
    ASSERT_TRUE(TapButton("GameoverUI", "RateYes"));
    EXPECT_FALSE(shows("RatePanel"));
    EXPECT_TRUE(shows("RateSubmitPanel"));
    // The mark moves to 2 with the first answer, before any stars are chosen, so leaving the
    // screen at this point would already count as answered.
    EXPECT_EQ(world().prefs.GetInt(GameOverScreen::kRatingKey), 2);
    ASSERT_TRUE(TapButton("GameoverUI", "Star2"));
    EXPECT_EQ(screen->ratingStars(), 2);
    ASSERT_TRUE(TapButton("GameoverUI", "Submit"));
    EXPECT_FALSE(shows("RateSubmitPanel"));
    EXPECT_TRUE(shows("RateThanks"));
    back();
    over();
    EXPECT_FALSE(shows("RatePanel")) << "answered: not asked again";
    EXPECT_FALSE(shows("RateThanks"));
    back();

    // "Not really" answers it as well.
    world().prefs.SetInt(GameOverScreen::kRatingKey, 1);
    over();
    ASSERT_TRUE(TapButton("GameoverUI", "RateNo"));
    EXPECT_FALSE(shows("RatePanel"));
    EXPECT_FALSE(shows("RateSubmitPanel"));
    EXPECT_EQ(world().prefs.GetInt(GameOverScreen::kRatingKey), 2);
    back();
    // The character screen reads the same answer: with the mark at 2 it must not queue its own
    // request.
    ui->PushScreen("CharacterScreen");
    Step();
    EXPECT_FALSE(ui->IsPopupAlreadyQueued("RatePopup"));
    ExpectNoErrors();
}

// The player's own runner stands on the game-over screen (a character on trial gives way to the
// player's), follows a selection while the screen is up, and leaves with the screen.
TEST_F(RunScreensTest, TheGameOverRunnerIsThePlayersOwnAndLeavesWithTheScreen) {
    using CT = Characters::CharacterType;
    using Anchor = UIModelController::Anchor;
    UIModelController* models = UIModelController::Instance();
    ASSERT_NE(models, nullptr);
    PlayerInfo& profile = PlayerInfo::Instance();
    // Sets up a trial: mira is the current character, while dash with skin 0 is kept as the one to
    // return to. Opening the game-over screen must end the trial and restore dash.
    profile.SetCurrentCharacter(int(CT::mira));
    Game::IsTestChar() = true;
    Game::preCharacter() = int(CT::dash);
    Game::preCharacterSkin() = 0;
    ui->PushScreen("GameoverUI");
    Step(2);
    EXPECT_FALSE(Game::IsTestChar());
    EXPECT_EQ(profile.currentCharacter(), int(CT::dash));
    engine::GameObject* first = models->Model(Anchor::GameOver);
    ASSERT_NE(first, nullptr);

    CharacterScreenManager::Instance().SelectCharacter(CT::mira, 0);
    // Checked separately, because a null model would also differ from the first one and pass the
    // next line.
    EXPECT_NE(models->Model(Anchor::GameOver), nullptr);
    EXPECT_NE(models->Model(Anchor::GameOver), first) << "rebuilt for the new selection";

    ui->PushScreen("FrontUI");
    Step(2);
    EXPECT_EQ(models->Model(Anchor::GameOver), nullptr);
    // A selection made after the screen has gone must not build a model again.
    CharacterScreenManager::Instance().SelectCharacter(CT::dash, 0);
    EXPECT_EQ(models->Model(Anchor::GameOver), nullptr) << "no listener once the screen is gone";
    ExpectNoErrors();
}

TEST_F(RunScreensTest, TheGiftWaitsForTheCountUpAndShowsItsCooldown) {
    StartRun();
    GameOverScreen* over = Crash();
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->giftEnable);
    // 0.7 s is just past the 0.6 s delay, while the check above, straight after the crash, is
    // still within it.
    StepSeconds(0.7f);
    EXPECT_TRUE(over->giftEnable) << "0.6 s after the final numbers";
    EXPECT_TRUE(over->giftAnimating());
    // Starts the cooldown while the gift is already on offer, so the screen has to notice the
    // change while it is up.
    FreeRewardManager::Instance().RestartGiftCooldown();
    StepSeconds(0.3f);
    EXPECT_FALSE(over->giftAnimating());
    const auto* label = over->FreeDelayTime.get();
    ASSERT_NE(label, nullptr);
    // A little of the three minutes may have passed by now, so the second before is accepted as
    // well.
    EXPECT_TRUE(label->text == "03:00" || label->text == "02:59") << label->text;
}

}  // namespace
