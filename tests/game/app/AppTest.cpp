// Start-up, options, layers, the loading bar, the back-home advertisement and the command line.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "engine/core/World.h"
#include "engine/ui/UIProgressBar.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/app/GlobalInit.h"
#include "game/app/Layers.h"
#include "game/app/LoadScene.h"
#include "game/app/Settings.h"
#include "game/app/Trace.h"
#include "game/platform/OlvarSdk.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"
#include "support/WorldFixture.h"

namespace {

// Starts the program inside a test world and checks the state it reaches, along with the options,
// layers, advertisement rule, trace and command line around it. Most parts are reached through
// static accessors, so tests follow a fixed order: change what start-up should see, call Boot or
// the accessor, then run frames. RestartWorld plays the part of a new launch, which stored options
// and a saved profile outlive. Time passes by stepping frames or by moving the clocks by hand. The
// parsing tests need no started program and look only at the CommandLine that Parse returns.
class AppTest : public WorldFixture {};

TEST_F(AppTest, LoadingBarFillsFasterThanTheLoad) {
    // The rows fit two slopes: half the progress up to 0.6, then 3.5 times as steep, so 0.8 gives
    // 0.3 + 0.2 * 3.5 = 1.0 and the bar is full with a fifth of the load to go. BarValue itself
    // does not stop at 1: full progress gives 0.3 + 0.4 * 3.5 = 1.7.
    struct Case {
        float p, bar;
    } cases[] = {{0, 0}, {0.4f, 0.2f}, {0.6f, 0.3f}, {0.8f, 1.0f}, {1.0f, 1.7f}};
    for (const Case& c : cases) EXPECT_NEAR(LoadScene::BarValue(c.p), c.bar, 1e-5f) << c.p;
}

TEST_F(AppTest, BootLoadsTheGameSceneAndReachesTheMenu) {
    CommandLine options;
    options.headless = true;
    ASSERT_TRUE(Boot(world(), options));
    // No frame has been stepped yet: by the time Boot returns, the scene is loaded and the menu is
    // showing.
    EXPECT_EQ(world().sceneName(), "Merge");
    EXPECT_TRUE(LoadScene::finished());
    ASSERT_NE(Game::Instance(), nullptr);
    EXPECT_TRUE(Game::Instance()->IsInTopMenu.Value());
    EXPECT_EQ(UIScreenController::Instance()->TopScreen(), "FrontUI");
    ASSERT_NE(world().FindObjectOfType<GlobalInit>(true), nullptr) << "start-up survives the scene change";
    LoadScene* loading = world().FindObjectOfType<LoadScene>(true);
    ASSERT_NE(loading, nullptr);
    Step(2);
    // Must hold before the next line follows the reference to the bar's object.
    ASSERT_NE(loading->slider.get(), nullptr);
    EXPECT_FALSE(loading->slider->gameObject().activeInHierarchy()) << "the full bar leaves the menu at once";
    // A little more than the one second delay. Up to here the LoadScene object was still present
    // and only its bar was hidden.
    StepSeconds(1.2f);
    EXPECT_EQ(world().FindObjectOfType<LoadScene>(true), nullptr) << "the loading screen goes a second later";
    EXPECT_EQ(world().audio.masterVolume, 1.f) << "no stored options: sound on";
    EXPECT_FALSE(Settings::optionReminder());
}

TEST_F(AppTest, FirstRunMarkerIsWrittenOnce) {
    CommandLine options;
    ASSERT_TRUE(Boot(world(), options));
    EXPECT_EQ(world().prefs.GetString("SetShouldShowPopupToFalse"), "true");
    // Kept in a local so that it can be compared after the world it came from has been replaced.
    const auto installed = PlayerInfo::Instance().firstInstallDate();
    EXPECT_FALSE(PlayerInfo::Instance().shouldShowDuelsBreadcrumb());
    // Quitting comes before the restart, as it would on a real exit, so the second start finds the
    // profile that the first one left.
    world().SendApplicationQuit();
    RestartWorld();
    // The added 86400 seconds are one day. A second start that wrote the install date afresh would
    // then record another date and fail the comparison below.
    world().clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000 + 86400));
    ASSERT_TRUE(Boot(world(), options));
    EXPECT_FALSE(PlayerInfo::Instance().shouldShowDuelsBreadcrumb()) << "the saved profile comes back";
    EXPECT_EQ(PlayerInfo::Instance().firstInstallDate(), installed)
        << "a later start leaves the profile alone";
}

TEST_F(AppTest, OptionsAreStoredAndReadBack) {
    EXPECT_TRUE(Settings::optionSound());
    // The setter acts at once as well as storing the option: the master volume is already 0 two
    // lines on, without a frame in between.
    Settings::SetOptionSound(false);
    Settings::SetOptionReminder(true);
    EXPECT_EQ(world().audio.masterVolume, 0.f);
    RestartWorld();
    // Sound is on by default, as the first check showed, so false here can only come from the
    // stored value.
    EXPECT_FALSE(Settings::optionSound());
    EXPECT_TRUE(Settings::optionReminder());
    EXPECT_EQ(world().audio.masterVolume, 0.f);
}

// The option shows the profile's value until it is changed locally; the change then wins and is
// marked dirty until it has been handed over.
TEST_F(AppTest, MessagesOptionMirrorsTheProfileAndHandsBackALocalChange) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetRemoteNotificationsEnabled(false);
    EXPECT_FALSE(Settings::optionMessages());
    Settings::SetOptionMessages(true);
    EXPECT_TRUE(Settings::optionMessages());
    EXPECT_TRUE(Settings::optionMessageDirty());
    // The new value has to reach the profile along with the clearing of the mark. With the mark
    // gone the option mirrors the profile again, and would fall back to false if the profile still
    // held the old value.
    Settings::UpdateOptionMessagesIfNeeded();
    EXPECT_FALSE(Settings::optionMessageDirty());
    EXPECT_TRUE(profile.remoteNotificationsEnabled()) << "the change is not lost when the mark clears";
    EXPECT_TRUE(Settings::optionMessages());
}

TEST_F(AppTest, LayersResolveByNameAndAMissingOneIsLogged) {
    Layers& layers = Layers::Instance();
    EXPECT_EQ(layers.KeepOnHelmet(), 16);
    EXPECT_EQ(layers.Default(), 0);
    // Only asks that the layer exists; its index is not pinned down, unlike the two above.
    EXPECT_GE(layers.Character(), 0);
    RestartWorld();
    // The name is blanked before Layers is first used in the new world, so the lookup meets the
    // missing name. It then gives -1 and a log line instead of stopping the program.
    world().physics.SetLayerName(Layers::kCELEBRATION, "");
    EXPECT_EQ(Layers::Instance().CELEBRATION(), -1);
    EXPECT_TRUE(world().log.Contains("Could not find layer 'CELEBRATION'."));
}

// Time away is measured on the monotonic clock, from the pause to the return of focus. More than
// 20 seconds brings one interstitial, unless the pause came within 2 seconds of the last one.
TEST_F(AppTest, BackHomeAdvertisementAfterTwentySecondsAwayOncePerPause) {
    CommandLine options;
    ASSERT_TRUE(Boot(world(), options));
    OlvarSdk& sdk = OlvarSdk::Instance();
    // Counts all requests since the start, so the expected numbers below are running totals: 1
    // after 1 means nothing new was asked for.
    auto interstitials = [&] { return std::count(sdk.requests.begin(), sdk.requests.end(), "interstitial"); };
    // Away for `seconds`, while the wall clock moves by `wallSeconds` (set forward or back by hand).
    auto awayFor = [&](float seconds, std::optional<float> wall = std::nullopt) {
        // Without a second argument both clocks move by the same time, as on an ordinary absence.
        const float wallSeconds = wall ? *wall : seconds;
        world().SendApplicationPause(true);
        // The two clocks are moved separately, which lets a row pull them apart. Both take
        // milliseconds, so 2.5 s would be 2500.
        world().clock.SkewMonotonic(std::int64_t(seconds * 1000));
        world().clock.FixWallClock(world().clock.UtcNow() +
                                   std::chrono::milliseconds(long(wallSeconds * 1000)));
        world().SendApplicationFocus(true);
    };
    // Five seconds of play keep the next pause well clear of the 2 second window; the same step
    // comes before each absence that is meant to be judged by its length.
    StepSeconds(5);
    awayFor(19);
    EXPECT_EQ(interstitials(), 0) << "20 s or less away: no advertisement";
    StepSeconds(5);
    awayFor(25);
    EXPECT_EQ(interstitials(), 1);
    // Focus returns again with no pause before it, so the 25 seconds already used must not count
    // twice.
    world().SendApplicationFocus(true);
    EXPECT_EQ(interstitials(), 1) << "once per pause";
    // The advertisement itself pauses the app within 2 s: no second one for that pause.
    StepSeconds(1);
    // 30 seconds would be long enough, but the pause starts only 1 second after the advertisement.
    awayFor(30);
    EXPECT_EQ(interstitials(), 1);
    StepSeconds(5);
    // 2 seconds on the monotonic clock against 3600 on the wall clock; going by the wall clock
    // would bring an advertisement here.
    awayFor(2, 3600);
    EXPECT_EQ(interstitials(), 1) << "a wall clock set an hour forward is not time away";
    StepSeconds(5);
    // The wall clock ends 3575 seconds earlier than it was, while the monotonic clock has gone on
    // by 25, which is over the limit.
    awayFor(25, -3600 + 25);
    EXPECT_EQ(interstitials(), 2) << "nor does one set back hide the time away";
}

TEST_F(AppTest, CommandLineParsesEveryOptionAndRejectsBadOnes) {
    // clang-format off
    const CommandLine c = CommandLine::Parse(std::vector<std::string>{
        "--headless", "--data-dir", "/tmp/x", "--seed", "42", "--clock", "2026-12-23T10:00:00Z", "--trace", "t.jsonl",
        "--max-frames", "100", "--max-seconds", "2.5", "--autoplay", "3", "--grant", "flypack", "--character", "mira:1",
        "--skip-tutorial", "--debug-coins-key", "--ads", "closed-early", "--celebrate", "toprun",
        "--render-scale", "0.75", "--full-teardown"});
    // clang-format on
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    // The fallback differs from the expected number, so an option that was not parsed fails the
    // check instead of reading an empty optional.
    EXPECT_EQ(c.seed.value_or(0), 42u);
    EXPECT_EQ(c.clock, "2026-12-23T10:00:00Z");
    EXPECT_EQ(c.trace, "t.jsonl");
    EXPECT_EQ(c.maxFrames.value_or(0), 100u);
    EXPECT_FLOAT_EQ(c.maxSeconds.value_or(0), 2.5f);
    EXPECT_EQ(c.autoplay.value_or(0), 3u);
    ASSERT_EQ(c.grants.size(), 1u);
    EXPECT_EQ(c.character, "mira:1");
    EXPECT_TRUE(c.skipTutorial);
    EXPECT_TRUE(c.debugCoinsKey);
    EXPECT_EQ(c.ads, LocalAdsPackage::Mode::closedEarly);
    EXPECT_EQ(c.celebrate, "toprun");
    EXPECT_FLOAT_EQ(c.renderScale, 0.75f);
    // With no arguments at all the scale is 1, so the 0.75 above did come from the option.
    EXPECT_FLOAT_EQ(CommandLine::Parse(std::vector<std::string>{}).renderScale, 1.f);
    EXPECT_TRUE(c.fullTeardown);

    // Covers a value that is no number, a negative one, a missing one, an unknown word and an
    // unknown option. Parse reports each of them in errors and still returns.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--seed", "x1"},
                                                                                     {"--seed"},
                                                                                     {"--max-frames", "-3"},
                                                                                     {"--max-seconds", "-1"},
                                                                                     {"--character"},
                                                                                     {"--wat"},
                                                                                     {"--ads", "sometimes"},
                                                                                     {"--ads"},
                                                                                     {"--celebrate", "cake"}})
        EXPECT_FALSE(CommandLine::Parse(bad).errors.empty()) << bad[0];
}

// Numbers out of range and impossible dates are refused (the program then stops with exit 2),
// never narrowed or wrapped; 0 means no limit wherever a limit is taken.
TEST_F(AppTest, CommandLineRefusesNumbersAndDatesOutOfRange) {
    // Every row needs an option and a value, because the failure message below prints both.
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // The large numbers sit where a narrowing cast would go wrong: 4294967296 is 2^32 and would
    // turn into 0, which means no limit, and 4294967297 would turn into 1. The seed takes the full
    // unsigned 64-bit range, up to 2^64 - 1. The dates from 1678 to 2261 are the whole years that
    // a signed 64-bit count of nanoseconds from 1970 can hold. February 29 passes in 2024, a leap
    // year, and fails in 2025.
    const Case cases[] = {
        {{"--max-frames", "4294967296"}, false},
        {{"--max-frames", "2000000001"}, false},
        {{"--max-frames", "2000000000"}, true},
        {{"--max-frames", "0"}, true},
        {{"--autoplay", "2147483648"}, false},
        {{"--autoplay", "4294967297"}, false},
        {{"--autoplay", "1000000000"}, true},
        {{"--autoplay", "0"}, true},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},
        {{"--max-seconds", "0"}, true},
        {{"--max-seconds", "1e20"}, false},
        {{"--max-seconds", "nan"}, false},
        {{"--render-scale", "0.5"}, true},
        {{"--render-scale", "1"}, true},
        {{"--render-scale", "0.49"}, false},
        {{"--render-scale", "1.01"}, false},
        {{"--render-scale", "0"}, false},
        {{"--render-scale", "nan"}, false},
        {{"--render-scale", "half"}, false},
        {{"--clock", "2026-12-23T10:00:00Z"}, true},
        {{"--clock", "2024-02-29"}, true},
        {{"--clock", "2026-02-30"}, false},
        {{"--clock", "2025-02-29T00:00:00Z"}, false},
        {{"--clock", "2026-04-31"}, false},
        {{"--clock", "2026-12-23T24:00:00Z"}, false},
        {{"--clock", "2026-12-23T10:00:00Zjunk"}, false},
        {{"--clock", "1677-12-31T00:00:00Z"}, false},
        {{"--clock", "1678-01-01T00:00:00Z"}, true},
        {{"--clock", "2261-12-31T23:59:59Z"}, true},
        {{"--clock", "2262-06-01T00:00:00Z"}, false},
        {{"--clock", "99999-01-01"}, false},
        {{"--keys", "10:Left,20:DoubleTap,30:swipe-up"}, true},
        {{"--keys", "10:Banana"}, false},
        {{"--keys", "-1:Left"}, false},
    };
    for (const Case& c : cases) {
        // NaN compares false with everything, so a test for "below the minimum or above the
        // maximum" would let it through; those rows expect an error all the same.
        const CommandLine parsed = CommandLine::Parse(c.args);
        EXPECT_EQ(parsed.errors.empty(), c.ok) << c.args[0] << " " << c.args[1];
    }
    // The fallback of 1 tells a given 0 from an option that was left out.
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--autoplay", "0"}).autoplay.value_or(1), 0u);
    // The frames are listed out of order, 3 before 1, and both entries are kept.
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--keys", "3:Up,1:Tap"}).keys.size(), 2u)
        << "--keys is read headless too";
    EXPECT_NE(std::string(CommandLine::Usage())
                  .find("of 0 (--max-frames, --max-seconds, --autoplay) means no limit"),
              std::string::npos);
}

TEST_F(AppTest, TraceListsPlayStatesAndTheRunnerOnceASecond) {
    const std::string path = dataDir() + "/trace.jsonl";
    // The directory has to exist before Boot, which is given a trace path inside it.
    std::filesystem::create_directories(dataDir());
    CommandLine options;
    options.trace = path;
    ASSERT_TRUE(Boot(world(), options));
    // The tap in the menu starts the run, so the states after "menu" depend on it.
    headless().Tap();
    StepSeconds(4);
    // Closed before the file is read back, so that every line is complete on disk.
    Trace::Instance().Close();
    std::ifstream in(path);
    std::string line;
    int runnerLines = 0;
    std::vector<std::string> states;
    while (std::getline(in, line)) {
        // Each line is a JSON object of its own; a line cut short would make parse throw and fail
        // the test.
        const auto j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.contains("event") && j.contains("t") && j.contains("frame")) << line;
        if (j["event"] == "play") states.push_back(j["state"]);
        if (j["event"] == "runner") {
            ++runnerLines;
            EXPECT_TRUE(j.contains("lane") && j.contains("z") && j.contains("y") && j.contains("speed"));
        }
    }
    // Four seconds at one line a second leave room for the intro, so three are enough.
    EXPECT_GE(runnerLines, 3);
    // Guards the three indexed reads below. The states were collected in file order, so they also
    // check the order of play.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], "menu");
    EXPECT_EQ(states[1], "intro");
    EXPECT_EQ(states[2], "playing");
}

}  // namespace
