// The tutorial's volumes on the real tutorial piece of a new profile's first run, the message line
// they write to, and the onboarding buttons of the menus.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Track.h"
#include "game/ui/GuidelineButton.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialButton.h"
#include "game/ui/UIMessageHelper.h"
#include "game/ui/UISliderInController.h"
#include "support/WorldFixture.h"

// Drives the tutorial's parts by direct calls and reads what the player would see. This fixture
// boots the whole game with a new profile, starts a run and hands the runner's collider to a
// volume's OnTriggerExit, since a volume acts when the runner leaves it. The text then goes to one
// message line shared by all volumes, so a second lesson has to wait for the first. OnboardingTest
// below needs no run: it builds single buttons and a volume in a bare world and checks them
// against the profile's flags.
class TutorialTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        CommandLine options;
        options.headless = true;
        ASSERT_TRUE(Boot(world(), options));
        game = Game::Instance();
        ASSERT_FALSE(PlayerInfo::Instance().tutorialCompleted()) << "a new profile starts with the tutorial";
        game->StartNewRun(false);
        Step(2);
        character = game->character.get();
        slider = UISliderInController::Instance();
        ASSERT_NE(slider, nullptr);
        line = slider->messageHelper.get();
        ASSERT_NE(line, nullptr);
    }

    Tutorial* Volume(const std::string& name) {
        // Volumes are told apart by object name. An unknown name fails the test and gives null, so
        // callers assert on the result before using it.
        for (Tutorial* t : world().FindObjectsOfType<Tutorial>(true))
            if (t->gameObject().name == name) return t;
        ADD_FAILURE() << "no tutorial volume " << name;
        return nullptr;
    }
    // The runner's mover: the collider of the object named "Character".
    engine::Collider& Runner() {
        // A CharacterController is itself a collider, so it can be passed to OnTriggerExit just as
        // a real contact would pass it.
        return *character->gameObject().GetComponent<engine::CharacterController>();
    }
    std::string LineText() {
        engine::ui::UILabel* l = line->label();
        // Text counts only while it can be seen: the object active along with its parents, and the
        // label present and enabled. Text left over in a hidden label reads as empty.
        return line->gameObject().activeInHierarchy() && l && l->enabled() ? l->text : "";
    }
    engine::GameObject* Arrow() { return game->MainCamera()->gameObject().FindChild("Arrow"); }

    Game* game = nullptr;
    Character* character = nullptr;
    UISliderInController* slider = nullptr;
    UIMessageHelper* line = nullptr;
};

TEST_F(TutorialTest, TwoLessonsPassedWithinTheirTimeShowOneAfterTheOther) {
    Tutorial* jump = Volume("tutorial_jump");
    Tutorial* roll = Volume("tutorial_roll");
    ASSERT_TRUE(jump && roll);
    // The runner passes the volumes by hand here: the real contacts are switched off.
    for (Tutorial* t : {jump, roll}) t->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    // Switched on first, so that the false expected below can only come from the lesson.
    Helmet::Instance()->isAllowed = true;
    jump->OnTriggerExit(Runner());
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_TRUE(Arrow()->activeSelf()) << "the arrow shows the move";
    EXPECT_FALSE(Helmet::Instance()->isAllowed) << "the lesson forbids the helmet";
    // The second lesson arrives after one second, while the first message still has about a second
    // to stay, which forces it to wait.
    StepSeconds(1.0f);
    roll->OnTriggerExit(Runner());

    // The distinct texts on the line, with the game time each first appeared.
    std::vector<std::pair<std::string, float>> seen;
    // The clock has already moved on one second, so t0 is the moment the jump volume was left and
    // the times in seen count from there.
    const float t0 = world().clock.time - 1.0f;
    // At 60 frames a second this covers six seconds, from 1 s to 7 s after the first lesson, well
    // past the end of both messages.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        const std::string text = LineText();
        // Blank frames are skipped and a text is added only when it differs from the last one, so
        // a steady message gives one entry. A return to the first text after the second would add
        // a third entry and fail the count.
        if (!text.empty() && (seen.empty() || seen.back().first != text))
            seen.emplace_back(text, world().clock.time - t0);
        Step();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, jump->text);
    // Sampling begins a second after the exit, so 1.0 is the smallest time the first text can be
    // given.
    EXPECT_LE(seen[0].second, 1.0f) << "shown at once";
    EXPECT_EQ(seen[1].first, roll->text);
    // 2 + 0.2 + 0.5 = 2.7. The second message takes as long again, which gives the 5.4 s below.
    EXPECT_NEAR(seen[1].second, 2.7f, 0.05f) << "2 s shown, 0.2 s flattening, 0.5 s free";
    EXPECT_EQ(LineText(), "") << "both messages have gone after 5.4 s";
    EXPECT_FALSE(slider->messageIsShowing());
    EXPECT_FALSE(Arrow()->activeSelf()) << "the arrow hides when its motion ends";
}

TEST_F(TutorialTest, AVolumeIgnoresARunnerGlidingBackToACheckpointAndOtherObjects) {
    Tutorial* jump = Volume("tutorial_jump");
    ASSERT_NE(jump, nullptr);
    engine::GameObject& other = world().CreateObject("Coin");
    engine::Collider& coin = other.AddComponent<engine::BoxCollider>();
    // clang-format off
    struct Case { const char* what; bool stopColliding; engine::Collider* leaving; };
    // Each case breaks one condition only: the right collider with stopColliding set, then the
    // wrong collider with it clear.
    const Case cases[] = {
        {"the runner moved back to a checkpoint", true, &Runner()},
        {"an object that is not the runner", false, &coin},
    };
    // clang-format on
    for (const Case& c : cases) {
        character->stopColliding = c.stopColliding;
        jump->OnTriggerExit(*c.leaving);
        // A frame passes so that a message wrongly accepted would have time to show.
        Step();
        EXPECT_FALSE(slider->messageIsShowing()) << c.what;
        EXPECT_EQ(LineText(), "") << c.what;
        EXPECT_FALSE(Arrow()->activeSelf()) << c.what;
    }
    // The same volume must still work after two ignored exits: being ignored does not use it up.
    character->stopColliding = false;
    jump->OnTriggerExit(Runner());
    Step();
    EXPECT_EQ(LineText(), jump->text) << "the runner itself still triggers it";
}

TEST_F(TutorialTest, TheLastVolumeEndsTheTutorialAtOnceAndEveryVolumeStops) {
    Tutorial* end = Volume("tutorial_end");
    ASSERT_NE(end, nullptr);
    Track* track = game->track.get();
    // Checked beforehand, so the false after the exit is a real change.
    ASSERT_TRUE(track->tutorial);
    end->OnTriggerExit(Runner());
    // These three are read before any frame runs, so the call itself must have ended the tutorial.
    EXPECT_TRUE(PlayerInfo::Instance().tutorialCompleted());
    EXPECT_FALSE(track->tutorial);
    EXPECT_FALSE(track->IsRunningOnTutorialTrack);
    // The volumes are given one frame to switch themselves off, including those the runner never
    // left.
    Step();
    for (Tutorial* t : world().FindObjectsOfType<Tutorial>(true))
        EXPECT_FALSE(t->enabled()) << t->gameObject().name;
}

// Without the scene: the buttons and a volume on their own.
class OnboardingTest : public WorldFixture {};

TEST_F(OnboardingTest, AVolumeWithoutARunControllerWarnsAndDoesNothing) {
    // The name serves only to be found in the warning; what the volume would do is set by the two
    // flags below.
    engine::GameObject& volume = world().CreateObject("tutorial_end");
    Tutorial& t = volume.AddComponent<Tutorial>();
    t.displayText = t.endTutorial = true;
    t.text = "Well done";
    // Named like the real runner, so that the missing run controller is what stops the volume, not
    // a foreign object.
    engine::GameObject& runner = world().CreateObject("Character");
    engine::Collider& collider = runner.AddComponent<engine::BoxCollider>();
    t.OnTriggerExit(collider);
    // The second exit shows that the warning is not repeated.
    t.OnTriggerExit(collider);
    EXPECT_EQ(world().log.Count(engine::Log::Level::Warning), 1) << "one warning, naming the volume";
    EXPECT_TRUE(world().log.Contains("tutorial_end"));
    EXPECT_FALSE(PlayerInfo::Instance().tutorialCompleted());
}

TEST_F(OnboardingTest, GuidelinesComeOneAtATimeHelmetThenMissionsThenThePlayerMenu) {
    using G = GuidelineButton::GuidelineButtonType;
    // clang-format off
    struct Case { bool helmet, helmetShown, task1, task1Shown, player, playerShown; bool expHelmet, expTask1, expPlayer; };
    // A guideline is due when it is flagged and not yet shown, and an earlier flag holds back the
    // later ones. In the first row all three are due and only the helmet shows. In the second the
    // helmet has been shown, but its flag is still set, so nothing shows; clearing it in the third
    // lets task1 through.
    const Case cases[] = {
        // due:   helmet        task1         player        shows: helmet task1  player
        {true,  false, true,  false, true,  false,   true,  false, false},
        {true,  true,  true,  false, true,  false,   false, false, false},  // helmet shown but still flagged: blocks
        {false, false, true,  false, true,  false,   false, true,  false},
        {false, false, true,  true,  false, false,   false, false, false},
        {false, false, false, false, true,  false,   false, false, true},
        {false, false, false, false, true,  true,    false, false, false},
        {false, false, false, false, false, false,   false, false, false},
    };
    // clang-format on
    PlayerInfo& p = PlayerInfo::Instance();
    auto make = [&](G type) {
        engine::GameObject& g = world().CreateObject("Guideline");
        // The object stays inactive until its type is set, so that activation already finds the
        // right type.
        g.SetActive(false);
        GuidelineButton& b = g.AddComponent<GuidelineButton>();
        b.guidelineButtonType = type;
        g.SetActive(true);
        return &b;
    };
    GuidelineButton* helmet = make(G::helmet);
    GuidelineButton* task1 = make(G::task1);
    GuidelineButton* player = make(G::playerMenuIntroduction);
    // The table has no column for the shop menu: its button must stay quiet in every row.
    GuidelineButton* shop = make(G::shopMenuIntroduction);
    for (const Case& c : cases) {
        // All six flags are written for each row, because the profile keeps them from one row to
        // the next.
        p.SetShouldShowHelmetPopup(c.helmet);
        p.SetHasShownHelmetPopup(c.helmetShown);
        p.SetShouldShowTask1Popup(c.task1);
        p.SetHasShownTask1Popup(c.task1Shown);
        p.SetShouldShowPlayerMenuPopup(c.player);
        p.SetHasShownPlayerMenuPopup(c.playerShown);
        const int row = int(&c - cases);
        EXPECT_EQ(helmet->ShouldInfoIconShow(), c.expHelmet) << "row " << row;
        EXPECT_EQ(task1->ShouldInfoIconShow(), c.expTask1) << "row " << row;
        EXPECT_EQ(player->ShouldInfoIconShow(), c.expPlayer) << "row " << row;
        EXPECT_FALSE(shop->ShouldInfoIconShow()) << "row " << row;
    }
    // Counted before the next button is made, since that one is left without a type to provoke a
    // message.
    EXPECT_EQ(world().log.Count(engine::Log::Level::Error), 0);
    EXPECT_FALSE(make(G::_notSet)->ShouldInfoIconShow());
    EXPECT_TRUE(world().log.Contains("A guideline button wiggler is not set properly."));
}

TEST_F(OnboardingTest, ADueGuidelineExplainsOnceThenTheButtonDoesItsWork) {
    PlayerInfo& p = PlayerInfo::Instance();
    // The flag is set before the button is activated, as the icon is decided on activation.
    p.SetShouldShowHelmetPopup(true);
    engine::GameObject& g = world().CreateObject("HelmetsButton");
    g.SetActive(false);
    GuidelineButton& b = g.AddComponent<GuidelineButton>();
    b.guidelineButtonType = GuidelineButton::GuidelineButtonType::helmet;
    g.SetActive(true);
    ASSERT_TRUE(b.showIcon());
    b.Send();
    EXPECT_FALSE(b.showIcon());
    EXPECT_TRUE(p.hasShownHelmetPopup());
    // Send must clear this flag as well as record the showing: a flag left set would block the
    // guidelines that come after, as in the second row of the table above.
    EXPECT_FALSE(p.shouldShowHelmetPopup());
    // Switching the object off and on makes the button decide again from the profile, which shows
    // that the result was stored there.
    g.SetActive(false);
    g.SetActive(true);
    EXPECT_FALSE(b.showIcon()) << "not due again once shown";
}

TEST_F(OnboardingTest, TheHelmetLessonGivesThreeHelmetsEachTimeItIsConfirmed) {
    PlayerInfo& p = PlayerInfo::Instance();
    engine::GameObject& g = world().CreateObject("Take");
    // The action is left at its default, which confirms; only the second button is set to cancel.
    TutorialButton& ok = g.AddComponent<TutorialButton>();
    ok.tutorialType = TutorialButton::TutorialPopupType::Helmets;
    TutorialButton& later = world().CreateObject("Later").AddComponent<TutorialButton>();
    later.tutorialType = TutorialButton::TutorialPopupType::Helmets;
    later.buttonAction = TutorialButton::ButtonAction::Cancel;
    // Amounts are compared with the starting stock, so the test holds whatever a new profile owns.
    const int before = p.GetUpgradeAmount(PropType::helmet);
    ok.Send();
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), before + 3);
    // Confirming again gives another three: the gift is not limited to once per profile or per
    // button.
    ok.Send();
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), before + 6);
    later.Send();
    EXPECT_EQ(p.GetUpgradeAmount(PropType::helmet), before + 6) << "cancel gives nothing";

    // The type is left unset on purpose, and the message must name the object so that it can be
    // found.
    TutorialButton& unset = world().CreateObject("Mystery").AddComponent<TutorialButton>();
    unset.Send();
    EXPECT_TRUE(world().log.Contains("tutorialType was not defined in Mystery"));
}
