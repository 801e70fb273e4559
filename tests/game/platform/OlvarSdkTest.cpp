// The bridge to the advertising and game-services packages: notifications are relayed in order with
// the current reward id, at most one reward per request and none for a video closed early, relayed
// events are information (never errors), the local package answers by its mode on later frames with
// the game frozen while a video plays, and signing in as the local player posts the best score.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/platform/LocalAdsPackage.h"
#include "game/platform/LocalLeaderboard.h"
#include "game/platform/OlvarSdk.h"
#include "game/platform/OlvarSdkListener.h"
#include "game/profile/PlayerInfo.h"
#include "game/ui/LeaderboardScreen.h"
#include "game/ui/UIScreenController.h"
#include "support/FakeAdsPackage.h"
#include "support/WorldFixture.h"

namespace {

// The listener added in SetUp appends the type and id of each relayed notification to events and
// drops the text, so the tests can compare plain lists. The list outlives a single request, so a
// test that makes several has to clear it in between.
class OlvarSdkTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        OlvarSdk::Instance().Init();
        OlvarSdkListener::OnAdEvent().Add([this](AdEventType type, int id, const std::string&) {
            events.push_back({type, id});
        });
    }
    // The reference is taken before the move: moving a unique_ptr hands over ownership but leaves
    // the object where it is. It holds as long as the SDK keeps this package, so installing
    // another one ends its use.
    FakeAdsPackage& UseFake() {
        auto fake = std::make_unique<FakeAdsPackage>();
        FakeAdsPackage& ref = *fake;
        OlvarSdk::Instance().SetAdsPackage(std::move(fake));
        return ref;
    }
    LocalAdsPackage& UseLocal(LocalAdsPackage::Mode mode) {
        auto local = std::make_unique<LocalAdsPackage>(world(), mode, false);
        LocalAdsPackage& ref = *local;
        OlvarSdk::Instance().SetAdsPackage(std::move(local));
        return ref;
    }
    int Count(AdEventType type) const {
        return int(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == type; }));
    }
    std::vector<AdEventType> Types() const {
        std::vector<AdEventType> t;
        for (const auto& e : events) t.push_back(e.first);
        return t;
    }
    std::vector<std::pair<AdEventType, int>> events;
};

using E = AdEventType;

}  // namespace

// Each case installs a new fake, asks for one video and plays a script of raw package events,
// which may be more than the SDK should pass on. In the duplicate case four events go in and three
// come out; in the late case three go in and two come out.
TEST_F(OlvarSdkTest, FakeEventsAreRelayedWithTheRewardIdAndAtMostOneRewardPerRequest) {
    struct Case {
        const char* what;
        std::function<void(FakeAdsPackage&)> play;
        std::vector<E> relayed;
    };
    const Case cases[] = {
        {"watched to the end",
         [](FakeAdsPackage& f) { f.EndVideo(); },
         {E::RewardAdShowStart, E::RewardAdShowFinished, E::RewardAdClosed}},
        {"a duplicate reward",
         [](FakeAdsPackage& f) {
             f.Start();
             f.Reward();
             f.Reward();
             f.Close();
         },
         {E::RewardAdShowStart, E::RewardAdShowFinished, E::RewardAdClosed}},
        {"closed early, a late reward after",
         [](FakeAdsPackage& f) {
             f.Start();
             f.Close();
             f.Reward();
         },
         {E::RewardAdShowStart, E::RewardAdClosed}},
        {"failed to load", [](FakeAdsPackage& f) { f.FailToLoad(); }, {E::RewardAdLoadFailed}},
    };
    for (const Case& c : cases) {
        FakeAdsPackage& fake = UseFake();
        events.clear();
        OlvarSdk::Instance().ShowRewardAd(OlvarSdk::kRewardRevive);
        c.play(fake);
        EXPECT_EQ(Types(), c.relayed) << c.what;
        for (const auto& e : events) EXPECT_EQ(e.second, OlvarSdk::kRewardRevive) << c.what;
        events.clear();
        // This reward arrives when the request is already over, by a close or by a failed load, so
        // it belongs to nothing and must not be relayed. The clear before it leaves the list
        // holding just what this call adds.
        fake.Reward();
        EXPECT_TRUE(events.empty()) << c.what << ": no reward without a new request";
    }
    // The extra Reward calls above are answers, not requests, so the last entry is still the show
    // of the fourth case, logged with its reward id 2.
    EXPECT_EQ(OlvarSdk::Instance().requests.back(), "reward:2");
    ExpectNoErrors();
}

TEST_F(OlvarSdkTest, LocalPackageAnswersByItsModeOnLaterFramesWithTheGameFrozen) {
    struct Case {
        LocalAdsPackage::Mode mode;
        bool ready;
        std::vector<E> relayed;
    };
    const Case cases[] = {
        {LocalAdsPackage::Mode::ready,
         true,
         {E::RewardAdShowStart, E::RewardAdShowFinished, E::RewardAdClosed}},
        {LocalAdsPackage::Mode::closedEarly, true, {E::RewardAdShowStart, E::RewardAdClosed}},
        {LocalAdsPackage::Mode::fail, true, {E::RewardAdLoadFailed}},
        {LocalAdsPackage::Mode::unavailable, false, {E::RewardAdLoadFailed}},
    };
    for (const Case& c : cases) {
        const char* name = LocalAdsPackage::ModeName(c.mode);
        LocalAdsPackage& local = UseLocal(c.mode);
        events.clear();
        // Set by hand so that a case cannot inherit a frozen clock from the one before it.
        world().clock.timeScale = 1;
        EXPECT_EQ(OlvarSdk::Instance().HasRewardAd(), c.ready) << name;
        OlvarSdk::Instance().ShowRewardAd(OlvarSdk::kRewardDoubleCoins);
        EXPECT_TRUE(events.empty()) << name << ": nothing within the call";
        Step();
        // The two modes that play a video relay more than one event: ready three, closedEarly two.
        // The modes fail and unavailable relay a single RewardAdLoadFailed, so no frozen clock is
        // asked of them.
        if (c.relayed.size() > 1) {
            EXPECT_EQ(world().clock.timeScale, 0.f) << name << ": the game is frozen while the video plays";
            EXPECT_FALSE(OlvarSdk::Instance().HasRewardAd()) << name << ": one video at a time";
        }
        // Half a second past the video's length leaves room for the closing events. The time scale
        // is 0 while the video plays, so it has to run down on time that the freeze does not
        // touch, or it would never end.
        StepSeconds(local.videoLength + 0.5f);
        EXPECT_EQ(Types(), c.relayed) << name;
        EXPECT_EQ(world().clock.timeScale, 1.f) << name << ": the time scale is back";
    }
    ExpectNoErrors();
}

TEST_F(OlvarSdkTest, LocalInterstitialClosesByItselfAndTheBannerShowsUntilClosed) {
    LocalAdsPackage& local = UseLocal(LocalAdsPackage::Mode::ready);
    OlvarSdk::Instance().ShowAd("");
    EXPECT_TRUE(local.interstitialShown());
    StepSeconds(2.2f);
    EXPECT_FALSE(local.interstitialShown()) << "closed after 2 s";
    OlvarSdk::Instance().ShowBanner();
    EXPECT_TRUE(OlvarSdk::Instance().bannerShown());
    OlvarSdk::Instance().CloseBanner();
    EXPECT_FALSE(OlvarSdk::Instance().bannerShown());
    // Requests are kept in call order. The interstitial closing by itself adds no entry, while
    // CloseBanner does.
    const std::vector<std::string> asked{"interstitial", "banner", "banner-closed"};
    EXPECT_EQ(local.requests, asked);
}

TEST_F(OlvarSdkTest, SignInAsTheLocalPlayerPostsTheBestScore) {
    OlvarSdk& sdk = OlvarSdk::Instance();
    // This score is dropped, not kept for later: after signing in the board holds exactly one
    // entry, and that is 1234.
    sdk.LeaderboardPostScore(50);
    EXPECT_TRUE(LocalLeaderboard::Instance().Entries(world()).empty()) << "not signed in: nothing posted";
    // The best score has to be in place before the sign-in is answered, since it is posted then
    // with no further call from the test.
    PlayerInfo::Instance().SetHighestScore(1234);
    sdk.SignIn();
    EXPECT_FALSE(sdk.isLoaded) << "the answer comes on a later frame";
    Step();
    EXPECT_TRUE(sdk.isLoaded);
    ASSERT_EQ(LocalLeaderboard::Instance().Entries(world()).size(), 1u);
    EXPECT_EQ(LocalLeaderboard::Instance().Entries(world())[0].score, 1234);
    sdk.SignOut();
    EXPECT_FALSE(sdk.isLoaded);
}

// In the real scene, showing the leaderboard after signing in opens "LeaderboardUI" with the board's
// scores, best first; with no scores the screen says so.
TEST_F(OlvarSdkTest, LeaderboardShowOpensTheScreenWithTheBoard) {
    CommandLine options;
    options.headless = true;
    ASSERT_TRUE(Boot(world(), options));
    LocalLeaderboard& board = LocalLeaderboard::Instance();
    board.Post(world(), 900, "You");
    // The lower score went in first, so finding 4200 in row 0 shows that the rows follow the score
    // and not the order of posting.
    board.Post(world(), 4200, "You");
    // The best score equals one already on the board. Signing in posts it again, yet row 2 is
    // expected to be blank, so the repeat must not take a row of its own.
    PlayerInfo::Instance().SetHighestScore(4200);
    OlvarSdk& sdk = OlvarSdk::Instance();
    sdk.SignIn();
    Step();
    ASSERT_TRUE(sdk.isLoaded);
    sdk.LeaderboardShow();
    Step(3);
    EXPECT_EQ(UIScreenController::Instance()->TopScreen(), "LeaderboardUI");
    LeaderboardScreen* screen = world().FindObjectOfType<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    // The fourth text is compared with itself, so its value is left open. The comparison still
    // pins the first three texts and a row length of four.
    EXPECT_EQ(screen->RowText(0), (std::vector<std::string>{"1.", "You", "4200", screen->RowText(0)[3]}));
    EXPECT_EQ(screen->RowText(1)[2], "900");
    EXPECT_EQ(screen->RowText(2)[2], "") << "unused rows are blank";
    EXPECT_FALSE(screen->showsEmptyNote());
    ExpectNoErrors();
}
