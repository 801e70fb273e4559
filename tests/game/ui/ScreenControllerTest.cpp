// The screen controller on the real scene and templates: the stack rules, the buttons and their
// broadcast, the back key, the exit question, focus and pause, the coin box and the click sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/app/Settings.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/rewards/RewardManager.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/run/Running.h"
#include "game/text/Strings.h"
#include "game/ui/BackBtn.h"
#include "game/ui/CelebrationPopup.h"
#include "game/ui/CoinboxSizer.h"
#include "game/ui/EXITPopup.h"
#include "game/ui/MessageCenter.h"
#include "game/ui/SaveMePopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIButtonChangeScreen.h"
#include "game/ui/UILocalizedText.h"
#include "game/ui/UIPlaySound.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"
#include "support/WorldFixture.h"

namespace {

using Names = std::vector<std::string>;

// Base for the tests below: the scene fixture supplies the world, the controller and the game, and
// gtest builds a new fixture object for each test, so a stack or a queue does not leak from one
// test to the next.
class ScreenControllerTest : public GameSceneFixture {
public:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked about here before ui is touched.
        if (HasFatalFailure()) return;
        // The stack checks below count on the menu being the one screen at the start.
        ASSERT_EQ(ui->screenStack(), Names{"FrontUI"});
    }
    // A button object (not on any screen) that names a screen, as a sender.
    engine::GameObject& Sender(const std::string& screenName) {
        // The screen name travels on the component, not as an argument: SwitchScreen gets the
        // object and takes the name from it. The world keeps the object; callers just borrow the
        // reference.
        engine::GameObject& g = world().CreateObject("TestButton");
        g.AddComponent<UIButtonChangeScreen>().ScreenNameToOpen = screenName;
        return g;
    }
    // Two frames run after the tap, so a press that acted a second time on the next frame would
    // show in the caller's checks.
    void PressEscape() {
        headless().TapKey(engine::Key::Escape);
        Step(2);
    }
    // Needs FrontUI on top with no popup over it, since the run is started by a real tap on its
    // button. A failed assertion here leaves this helper but does not stop the calling test.
    void StartRun() {
        ASSERT_TRUE(TapButton("FrontUI", "PlayButton"));
        // The runner does not reach the running state with the tap itself, so the world is driven
        // until it does. The limit of 600 turns a stuck start into a failure instead of an endless
        // loop.
        ASSERT_TRUE(
            headless().RunUntil([&] { return game->characterState.get() == game->running.get(); }, 600));
    }
    // Public way to the world for the case lambdas, which get the fixture as a plain reference.
    engine::World& World() { return world(); }
    // A screen that was not made yet is absent from the cache and counts as not shown, so callers
    // may ask about screens the test has not opened. Otherwise both the screen's own flag and its
    // object in the hierarchy must agree.
    bool Shown(const std::string& name) {
        UIBaseScreen* s = ui->GetScreenFromCache(name);
        return s && s->isActive() && s->gameObject().activeInHierarchy();
    }
};

// The cases share one scene and run in order. Each starts from a stack of FrontUI alone, which the
// push at the end of the loop restores.
TEST_F(ScreenControllerTest, PushSwitchAndBackGiveTheStack) {
    struct Case {
        const char* name;
        std::function<void(ScreenControllerTest&)> act;
        Names stack;
        bool background;
    } cases[] = {
        {"push a shop",
         [](ScreenControllerTest& t) { t.ui->PushScreen("UpgradesUI_shop"); },
         {"FrontUI", "UpgradesUI_shop"},
         true},
        {"push one already in the stack truncates to it",
         [](ScreenControllerTest& t) {
             t.ui->PushScreen("UpgradesUI_shop");
             t.ui->PushScreen("CoinsUI_shop");
             // The stack is FrontUI, UpgradesUI_shop, CoinsUI_shop before this push. The name is
             // found at index 1, so what lies above it is dropped and no second UpgradesUI_shop is
             // added.
             t.ui->PushScreen("UpgradesUI_shop");
         },
         {"FrontUI", "UpgradesUI_shop"},
         true},
        {"push the top again",
         [](ScreenControllerTest& t) { t.ui->PushScreen("FrontUI"); },
         {"FrontUI"},
         false},
        {"switch replaces the top",
         [](ScreenControllerTest& t) {
             t.ui->PushScreen("UpgradesUI_shop");
             // The top is replaced, not covered: the stack stays two deep and UpgradesUI_shop is
             // gone from it, so a later step back would lead to the menu.
             t.ui->SwitchScreen(&t.Sender("CoinsUI_shop"));
         },
         {"FrontUI", "CoinsUI_shop"},
         true},
        {"switch to a missing screen changes nothing",
         [](ScreenControllerTest& t) {
             t.ui->PushScreen("UpgradesUI_shop");
             // The old top may go only once the new screen is known to exist; dropping it first
             // would leave FrontUI alone in the stack.
             t.ui->SwitchScreen(&t.Sender("NoSuchScreen"));
         },
         {"FrontUI", "UpgradesUI_shop"},
         true},
        {"back",
         [](ScreenControllerTest& t) {
             t.ui->PushScreen("HelmScreen");
             t.ui->BackToPrevious();
         },
         {"FrontUI"},
         false},
        {"back from the only screen is refused",
         [](ScreenControllerTest& t) {
             t.ui->BackToPrevious();
             // The log is emptied before each case, so this message must come from the call just
             // above.
             EXPECT_TRUE(
                 t.World().log.Contains("Tried to remove the only screen in the stack. You dun goofed."));
         },
         {"FrontUI"},
         false},
        {"the pause screen needs a living runner",
         [](ScreenControllerTest& t) {
             // With the runner dead the push is refused and the stack stays as it was. The flag is
             // put back at once because the next case uses the same game object.
             t.game->isDead = true;
             t.ui->PushScreen("PauseUI");
             t.game->isDead = false;
         },
         {"FrontUI"},
         false},
        {"the menu from game over goes back to the menu stage",
         [](ScreenControllerTest& t) {
             // Pushing the menu from here must leave no game-over screen in the stack. The check
             // after the loop that the game is in its top menu reads the state this last case
             // leaves.
             t.ui->GameOverTriggered();
             t.ui->PushScreen("FrontUI");
         },
         {"FrontUI"},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world().log.Clear();
        k.act(*this);
        EXPECT_EQ(ui->screenStack(), k.stack);
        // Exactly one of the three may show, the one at the end of the expected stack. Every case
        // ends on one of these names, so a hidden top is caught as well as a lower screen left
        // visible.
        for (const std::string& name :
             {std::string("FrontUI"), std::string("UpgradesUI_shop"), std::string("CoinsUI_shop")})
            EXPECT_EQ(Shown(name), name == k.stack.back()) << name << ": only the top screen shows";
        // The background panel and the 3D camera are opposites: a page over the menu turns the
        // panel on and the camera off, and the menu alone turns both round.
        EXPECT_EQ(Shown("NotebookPanel"), k.background);
        engine::Camera* camera = ui->mainCamera.get();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->enabled(), !k.background) << "the 3D camera rests behind the background panel";
        // Truncates whatever the case left, for example FrontUI, CoinsUI_shop becomes FrontUI, so
        // the next case starts clean.
        ui->PushScreen("FrontUI");
    }
    EXPECT_TRUE(game->IsInTopMenu.Value());
}

TEST_F(ScreenControllerTest, MenuButtonsLeadSomewhereAndBack) {
    // The popup flag picks the way back: popups live in the queue and have a Close button, pages
    // live on the stack and have a BackButton.
    const struct {
        const char* button;
        const char* screen;
        bool popup;
    } buttons[] = {
        {"UpgradesButton", "UpgradesUI_shop", false},   {"CoinShopButton", "CoinsUI_shop", false},
        {"CharactersButton", "CharacterScreen", false}, {"HelmetsButton", "HelmScreen", false},
        {"MissionsButton", "Task_popup", true},         {"SettingsButton", "SettingsPopup", true},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        ASSERT_TRUE(TapButton("FrontUI", b.button));
        if (b.popup) {
            EXPECT_EQ(ui->GetCurrentPopupName(), b.screen);
            EXPECT_TRUE(TapButton(b.screen, "Close"));
            // The queue must be empty again, or the popup would lie over the menu when the next
            // button is tapped.
            EXPECT_TRUE(ui->IsPopupQueueEmpty());
        } else {
            EXPECT_EQ(ui->TopScreen(), b.screen);
            EXPECT_TRUE(TapButton(b.screen, "BackButton"));
            EXPECT_EQ(ui->TopScreen(), "FrontUI");
        }
    }
    ExpectNoErrors();
}

TEST_F(ScreenControllerTest, SettingsSwitchTheSoundAndKeepTheRunWhereItWas) {
    // Both helpers look the child up on each call, so they read the popup as it is at that moment
    // and are used only after it has been opened.
    auto toggle = [&] { return Child("SettingsPopup", "SoundToggle")->GetComponent<engine::ui::UIButton>(); };
    auto shows = [&](const char* child) { return Child("SettingsPopup", child)->activeInHierarchy(); };
    ASSERT_TRUE(TapButton("FrontUI", "SettingsButton"));
    ASSERT_EQ(ui->GetCurrentPopupName(), "SettingsPopup");
    EXPECT_EQ(toggle()->text, Strings::Instance().Get(LanguageKey::SETTINGS_POPUP_ON));
    // The privacy row and the note exclude each other: the row belongs to the menu, the note to a
    // paused or finished run, where the checks below expect the reverse.
    EXPECT_TRUE(shows("PrivacyRow"));
    EXPECT_FALSE(shows("Note"));

    // Off: silent at once, shown on the switch, and written to the options store.
    ASSERT_TRUE(TapButton("SettingsPopup", "SoundToggle"));
    EXPECT_FALSE(Settings::optionSound());
    EXPECT_EQ(World().audio.masterVolume, 0.f);
    // The fallback is 1, so a key that was not written would read as 1 and fail; only a stored 0
    // passes.
    EXPECT_EQ(World().prefs.GetInt(Settings::OPTION_SOUND_KEY, 1), 0);
    EXPECT_EQ(toggle()->text, Strings::Instance().Get(LanguageKey::SETTINGS_POPUP_OFF));
    EXPECT_EQ(Child("SettingsPopup", "SoundIcon")->GetComponent<engine::ui::UISprite>()->spriteName,
              "sound_off");

    // The privacy page opens over the settings and gives them back.
    ASSERT_TRUE(TapButton("SettingsPopup", "PrivacyButton"));
    // The front of the queue comes first. The privacy page went in before the settings instead of
    // replacing them, so two presses are needed to empty the queue.
    EXPECT_EQ(ui->popupQueue(), (Names{"PrivacyPolicyPopup", "SettingsPopup"}));
    PressEscape();
    EXPECT_EQ(ui->popupQueue(), Names{"SettingsPopup"});
    PressEscape();
    EXPECT_TRUE(ui->IsPopupQueueEmpty());

    // Over a paused run: the note instead of the privacy row; closing leaves the run paused.
    StartRun();
    ui->PushScreen("PauseUI");
    Step();
    EXPECT_TRUE(SettingsPopup::IsInPause());
    ASSERT_TRUE(TapButton("PauseUI", "SettingsButton"));
    ASSERT_EQ(ui->GetCurrentPopupName(), "SettingsPopup");
    EXPECT_FALSE(shows("PrivacyRow"));
    EXPECT_EQ(Child("SettingsPopup", "Note")->GetComponent<engine::ui::UILabel>()->text,
              Strings::Instance().Get(LanguageKey::SETTINGS_POPUP_NOTE_PAUSED));
    // The switch was left off on the menu, so this tap turns it on; the same stored option is used
    // in both places.
    ASSERT_TRUE(TapButton("SettingsPopup", "SoundToggle"));
    EXPECT_TRUE(Settings::optionSound());
    PressEscape();
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    EXPECT_EQ(ui->TopScreen(), "PauseUI") << "one press closes the popup only";
    EXPECT_TRUE(game->isPaused());
    // Going back to the run's screen must drop the pause flag, which is read after a frame has
    // passed.
    ui->PushScreen("IngameUI");
    Step();
    EXPECT_FALSE(SettingsPopup::IsInPause());

    // The game-over screen raises its own flag while it is up.
    ui->PushScreen("GameoverUI");
    Step();
    EXPECT_TRUE(SettingsPopup::IsInGameOver());
    // Opened while the game-over flag is up, so the note must carry the game-over text and not the
    // paused one seen earlier.
    ui->QueuePopup("SettingsPopup");
    EXPECT_EQ(Child("SettingsPopup", "Note")->GetComponent<engine::ui::UILabel>()->text,
              Strings::Instance().Get(LanguageKey::SETTINGS_POPUP_NOTE_GAME_OVER));
    ui->ClosePopup();
    // Leaving for the menu takes the game-over screen down, and its flag has to fall with it, or
    // the settings opened from the menu would show the wrong note.
    ui->GoToMainMenuFromGame();
    Step();
    EXPECT_FALSE(SettingsPopup::IsInGameOver());
    ExpectNoErrors();
}

TEST_F(ScreenControllerTest, ATapOnADialogNeverReachesTheMenuBehindIt) {
    ui->QueuePopup("NoNetworkPopup");
    Step();
    // The play button lies outside the dialog's card but under its dimmed backdrop.
    ASSERT_TRUE(TapButton("FrontUI", "PlayButton"));
    EXPECT_FALSE(game->IsInGame.Value());
    EXPECT_EQ(ui->GetCurrentPopupName(), "NoNetworkPopup");
    // The menu's tap-anywhere area lies under the menu's buttons: a button tap is only the button's.
    ui->ClosePopup();
    ASSERT_TRUE(TapButton("FrontUI", "UpgradesButton"));
    EXPECT_EQ(ui->TopScreen(), "UpgradesUI_shop");
    // Had the tap also reached the area underneath, a run would have begun behind the shop.
    EXPECT_FALSE(game->IsInGame.Value());
}

TEST_F(ScreenControllerTest, EmptyNamesAreRefusedAndTheHubDeliversByName) {
    engine::GameObject& button = world().CreateObject("NamelessButton");
    auto& change = button.AddComponent<UIButtonChangeScreen>();
    // With this type the name goes to the popup queue, so the results are read from the queue and
    // not from the screen stack.
    change.screenChangeType = UIButtonChangeScreen::ScreenChangeType::QueuePopup;
    change.Awake();
    change.Send();
    EXPECT_TRUE(world().log.Contains("NamelessButton tried to send an empty Change Screen message"));
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    engine::GameObject& hub = MessageCenter::Instance()->gameObject();
    // The result counts deliveries; a name the hub does not know, or an empty one, gives 0 and
    // does not fail.
    EXPECT_EQ(MessageCenter::Broadcast(hub, "NoSuchOperation", &button), 0) << "unknown names are skipped";
    EXPECT_EQ(MessageCenter::Broadcast(hub, "", &button), 0);
    // The same button that was refused with an empty name now gets through, so the name alone made
    // the difference.
    change.ScreenNameToOpen = "HelmetPopup";
    change.Send();
    EXPECT_EQ(ui->GetCurrentPopupName(), "HelmetPopup");
    // Sets a name and silences the button in one call. RatePopup must therefore not appear behind
    // HelmetPopup after the next Send.
    change.SetScreenNameAndDoNotUseSendMessage("RatePopup");
    change.Send();
    EXPECT_EQ(ui->popupQueue(), Names{"HelmetPopup"}) << "a button told not to send stays quiet";
}

TEST_F(ScreenControllerTest, TheBackKeyActsOncePerPress) {
    // On a page: one step back, not two.
    ui->PushScreen("UpgradesUI_shop");
    // Two pages above the menu make a double step visible: one press leaves FrontUI,
    // UpgradesUI_shop, while two would leave FrontUI alone.
    ui->PushScreen("CoinsUI_shop");
    PressEscape();
    EXPECT_EQ(ui->screenStack(), (Names{"FrontUI", "UpgradesUI_shop"}));
    // A popup over a page: the popup closes, the page stays.
    ui->QueuePopup("TutorialPopup");
    PressEscape();
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    EXPECT_EQ(ui->TopScreen(), "UpgradesUI_shop");
    // While a celebration is in front nothing happens at all.
    RewardManager::Instance().AddRewardToUnlock(CelebrationRewardOrigin::Chest);
    // The reward is added first because a celebration with nothing to show closes at once, and
    // then there would be no popup to press the key against.
    ui->QueueChest();
    ASSERT_EQ(ui->GetCurrentPopupName(), "CelebrationPopup");
    PressEscape();
    EXPECT_EQ(ui->popupQueue(), Names{"CelebrationPopup"});
    EXPECT_EQ(ui->TopScreen(), "UpgradesUI_shop");
    ui->QueueChest();
    EXPECT_EQ(ui->popupQueue(), Names{"CelebrationPopup"}) << "no second celebration while one shows";
    // Open the box, wait for the prize, continue: the celebration closes with the box paid.
    auto* celebration =
        ui->GetScreenFromCache("CelebrationPopup")->gameObject().GetComponent<CelebrationPopup>();
    ASSERT_TRUE(TapButton("CelebrationPopup", "Tap"));
    // The prize arrives after some frames, and a tap before that would not be the one that
    // continues. The loop gives up after 900 frames and the assertion that follows reports it.
    for (int i = 0; i < 900 && !celebration->isWaitingForInput(); ++i) Step();
    ASSERT_TRUE(celebration->isWaitingForInput());
    ASSERT_TRUE(TapButton("CelebrationPopup", "Tap"));
    Step(2);
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    // One reward was added above, so the count must be back from 1 to 0; a box still counted could
    // be celebrated again.
    EXPECT_EQ(RewardManager::Instance().rewardsToUnlockCount(), 0);
    EXPECT_TRUE(Shown("UpgradesUI_shop")) << "the page hidden behind the celebration comes back";
    // On the main menu the key asks whether to leave, once.
    PressEscape();
    EXPECT_EQ(ui->TopScreen(), "FrontUI");
    EXPECT_TRUE(ui->IsPopupQueueEmpty());
    // The press before this one brought back the menu without asking anything. The question takes
    // a press of its own, made while the menu is already on top.
    PressEscape();
    EXPECT_EQ(ui->popupQueue(), Names{"EXITPopup"});
    PressEscape();
    EXPECT_TRUE(ui->IsPopupQueueEmpty()) << "the key on the question closes it";
    EXPECT_FALSE(world().quitRequested);
}

TEST_F(ScreenControllerTest, LeavingThroughTheQuestionSavesFirst) {
    PlayerInfo::Instance().SetAmountOfCoins(120);
    // Marked by hand so the profile is certainly unsaved beforehand; without that, the clean flag
    // checked at the end would prove nothing.
    PlayerInfo::Instance().MarkDirty();
    ui->QueuePopup("EXITPopup");
    Step();
    ASSERT_TRUE(TapButton("EXITPopup", "Leave"));
    EXPECT_TRUE(world().quitRequested);
    EXPECT_FALSE(PlayerInfo::Instance().dirty());
}

TEST_F(ScreenControllerTest, TheQuestionFadesOnRealTimeAndStayingInARunPauses) {
    StartRun();
    ui->QueuePopup("EXITPopup");
    auto* question = ui->GetScreenFromCache("EXITPopup")->gameObject().GetComponent<EXITPopup>();
    ASSERT_NE(question, nullptr);
    // Read without stepping a frame, so the clock has to stop inside QueuePopup itself.
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the run freezes behind the question";
    // The time scale is 0 here, so a fade driven by game time would not move. Reaching an alpha of
    // 1 within 0.4 seconds shows that it counts real time.
    StepSeconds(0.4f);
    EXPECT_NEAR(question->panel->alpha, 1.f, 1e-4f) << "the fade runs while the game is frozen";
    ASSERT_TRUE(TapButton("EXITPopup", "Stay"));
    EXPECT_EQ(ui->TopScreen(), "PauseUI");
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the run stays frozen behind the pause screen";
    // Closing takes the popup out of the way at once but its object stays active for the fade-out,
    // so the inactive state is checked after the same 0.4 seconds.
    StepSeconds(0.4f);
    EXPECT_FALSE(question->gameObject().activeSelf()) << "faded out, then hidden";
    ASSERT_TRUE(TapButton("PauseUI", "Resume"));
    EXPECT_EQ(ui->TopScreen(), "IngameUI");
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "frozen until the resume countdown ends";
    // Long enough to outlast the countdown. Resume alone must not restart the clock, which is why
    // the scale is checked both before and after this wait.
    StepSeconds(1.8f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ScreenControllerTest, TheExitQuestionBetweenACrashAndTheReviveOfferLeavesTimeRunning) {
    StartRun();
    game->OnCriticalHit(Character::CriticalHitType::Train);
    ASSERT_TRUE(game->isDead);
    OlvarSdk::Instance().OnExit();  // the home key, before the offer is queued
    ASSERT_EQ(ui->GetCurrentPopupName(), "EXITPopup");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // With a living runner, staying leads to the pause screen, which keeps time frozen until
    // Resume. A dead runner gets no pause screen and so no Resume, and the question itself has to
    // restart the clock.
    PressEscape();  // the question's back key: stay
    EXPECT_EQ(engine::Time::timeScale(), 1.f)
        << "no pause screen for a fallen runner, so the clock runs again";
    // The offer still has to come after the interruption, which shows that the crash sequence went
    // on from where it stopped.
    ASSERT_TRUE(headless().RunUntil([&] { return ui->GetCurrentPopupName() == "SaveMePopup"; }, 600));
    PressEscape();  // the offer's back key declines at once
    EXPECT_TRUE(headless().RunUntil([&] { return ui->TopScreen() == "GameoverUI"; }, 600))
        << "the run ends as it would have";
}

TEST_F(ScreenControllerTest, FocusAndPauseSaveAndAReturnToARunPauses) {
    PlayerInfo& profile = PlayerInfo::Instance();
    int resumed = 0;
    UIScreenController::OnApplicationResumed().Add([&] { ++resumed; });
    struct Case {
        const char* name;
        bool inRun, getBtnPressed;
        bool pauses;
        int resumes;
    } cases[] = {
        {"on the menu", false, false, false, 1},
        {"in a run", true, false, true, 1},
        {"with the free-reward button pressed", true, true, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Counted anew for each case, so the expected number is that of one return and not a
        // running total.
        resumed = 0;
        if (k.inRun) StartRun();
        // The accessor hands out a reference to shared state, so the value is set through it and
        // has to be cleared again before the next case.
        UIScreenController::isGetBtnPressed() = k.getBtnPressed;
        profile.MarkDirty();
        world().SendApplicationFocus(false);
        EXPECT_FALSE(ui->GameIsFocused());
        EXPECT_FALSE(profile.dirty()) << "losing focus saves, whatever the flag";
        // The focus message has just saved the profile, so it is marked again; otherwise the pause
        // message would find nothing to save and its check would pass by itself.
        profile.MarkDirty();
        world().SendApplicationPause(true);
        EXPECT_FALSE(profile.dirty()) << "going to the background saves, whatever the flag";
        // Coming back sends two messages, unpause and then focus, yet the resumed event must fire
        // once at most, and not at all with the button flag set.
        world().SendApplicationPause(false);
        world().SendApplicationFocus(true);
        Step();
        EXPECT_TRUE(ui->GameIsFocused());
        EXPECT_EQ(ui->TopScreen() == "PauseUI", k.pauses);
        EXPECT_EQ(resumed, k.resumes);
        UIScreenController::isGetBtnPressed() = false;
        // Back to the menu whatever the case did, because the next StartRun taps the menu's play
        // button.
        ui->GoToMainMenuFromGame();
        Step();
    }
}

TEST_F(ScreenControllerTest, TheCoinBoxFollowsTheProfile) {
    UIBaseScreen* menu = ui->GetScreenFromCache("FrontUI");
    CoinboxSizer* box = menu->gameObject().GetComponentInChildren<CoinboxSizer>();
    ASSERT_NE(box, nullptr);
    PlayerInfo::Instance().SetAmountOfCoins(1234567);
    PlayerInfo::Instance().SetAmountOfKeys(7);
    // The box takes over the profile's numbers during a frame, so one must pass before the texts
    // are read: 1234567 coins read 1,234,567 and 7 keys read 7.
    Step();
    EXPECT_EQ(box->coinsText(), "1,234,567");
    EXPECT_EQ(box->keysText(), "7");
    // Without keys the coins pill takes the keys' place at the edge.
    engine::GameObject* boxObject = menu->InitializeCoinbox(true, true, false, 0, 0, 0, false);
    ASSERT_NE(boxObject, nullptr);
    auto frame = [&](const char* pill) {
        return boxObject->transform().Find(pill)->gameObject().GetComponent<engine::ui::UIWidget>();
    };
    EXPECT_FALSE(boxObject->transform().Find("Keys")->gameObject().activeSelf());
    // The hidden pill can still be found and keeps its position, so it serves as the mark for
    // where the coins pill has to stand.
    EXPECT_FLOAT_EQ(frame("Coins")->position.x, frame("Keys")->position.x);
    // The helper above still reads the first box, so two boxes are compared: with its keys pill at
    // y 600, the one in the box returned here must be at 480.
    engine::GameObject* moved = menu->InitializeCoinbox(true, true, true, 0, 0, 0, true);
    EXPECT_FLOAT_EQ(
        frame("Keys")->position.y - 120.f,
        moved->transform().Find("Keys")->gameObject().GetComponent<engine::ui::UIWidget>()->position.y);
}

TEST_F(ScreenControllerTest, TheFirstPlayClickOnlyMarksItselfLaterOnesAskForAnAdvertisement) {
    UIPlaySound* sound = Child("FrontUI", "PlayButton")->GetComponent<UIPlaySound>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isFirstPLAY);
    auto interstitials = [] {
        int n = 0;
        // Each comparison adds 0 or 1, so the sum is the number of matching requests so far.
        for (const auto& r : OlvarSdk::Instance().requests) n += r == "interstitial";
        return n;
    };
    // Called directly, not through a tap, so the sound component is tested without the button
    // starting a run.
    sound->Play();
    EXPECT_TRUE(world().prefs.HasKey("firstclick"));
    // The fallback of 5 tells a stored 0 from a missing key.
    EXPECT_EQ(world().prefs.GetInt("firstclick", 5), 0);
    EXPECT_EQ(interstitials(), 0);
    sound->Play();
    EXPECT_EQ(interstitials(), 1);
}

TEST_F(ScreenControllerTest, ReturnPressesTheDefaultButton) {
    headless().TapKey(engine::Key::Return);
    // No pointer is involved: the key alone has to start the run from the menu.
    Step(2);
    EXPECT_TRUE(game->IsInGame.Value());
    EXPECT_EQ(ui->TopScreen(), "IngameUI");
}

}  // namespace

namespace {

// Every screen and popup the game names opens, shows its texts from the language file and closes
// again, without a warning.
TEST_F(ScreenControllerTest, EveryTemplateOpensWithItsTextsAndLeadsBack) {
    namespace fs = std::filesystem;
    const fs::path prefabs = fs::path(world().resources.root()) / "Prefabs";
    // What the scene logged while starting is dropped, so the level check at the end judges just
    // the templates.
    world().log.Clear();
    int opened = 0;
    for (const char* folder : {"screens", "popups"}) {
        for (const auto& entry : fs::directory_iterator(prefabs / folder)) {
            // Screens are opened by bare name, so the file's extension is cut off.
            const std::string name = entry.path().stem().string();
            SCOPED_TRACE(name);
            const bool popup = std::string(folder) == "popups";
            // The run's screens, the menu itself, the revive offer and the celebration (which closes at
            // once with nothing to show) have tests of their own.
            if (name == "SaveMePopup" || name == "PauseUI" || name == "IngameUI" || name == "GameoverUI" ||
                name == "FrontUI" || name == "CelebrationPopup")
                continue;
            if (popup) {
                ui->QueuePopup(name);
                ASSERT_EQ(ui->GetCurrentPopupName(), name);
            } else {
                ui->PushScreen(name);
                ASSERT_EQ(ui->TopScreen(), name);
            }
            UIBaseScreen* screen = ui->GetScreenFromCache(name);
            ASSERT_NE(screen, nullptr);
            for (UILocalizedText* t : screen->gameObject().GetComponentsInChildren<UILocalizedText>()) {
                EXPECT_TRUE(ParseLanguageKey(t->key)) << t->gameObject().name << ": " << t->key;
                const auto* label = t->gameObject().GetComponent<engine::ui::UILabel>();
                const auto* button = t->gameObject().GetComponent<engine::ui::UIButton>();
                // The text sits on the label if the object has one, otherwise on its button, and
                // must equal the language file's entry for the key.
                EXPECT_EQ(label ? label->text : button->text,
                          Strings::Instance().Get(std::string_view(t->key)));
            }
            Step();
            if (popup && name != "CelebrationPopup") {
                PressEscape();
                EXPECT_TRUE(ui->IsPopupQueueEmpty()) << "the back key closes it";
            } else if (popup) {
                ASSERT_TRUE(TapButton(name, "Collect"));
            } else {
                // Each template has to lead back to the menu, since the next one is pushed onto
                // the same stack.
                PressEscape();
                EXPECT_EQ(ui->TopScreen(), "FrontUI") << "the back key leads back";
            }
            ++opened;
        }
    }
    // Guards against a wrong or nearly empty folder, where the loop would check next to nothing
    // and still pass.
    EXPECT_GE(opened, 20);
    for (const auto& e : world().log.Entries()) EXPECT_EQ(e.level, engine::Log::Level::Info) << e.message;
}

}  // namespace
