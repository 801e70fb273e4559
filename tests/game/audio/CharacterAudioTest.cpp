// The character's sounds in the real scene: lane changes, stumbles by kind, turbo headstart presses,
// the score booster and the jetpack's start and stop are heard through the sound manager, and a
// stumble or headstart version without a sound is skipped with a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/app/CommandLine.h"
#include "game/audio/CharacterAudio.h"
#include "game/audio/FlybackLoop.h"
#include "game/audio/SoundManager.h"
#include "game/run/Character.h"
#include "game/run/Flypack.h"
#include "game/run/Game.h"
#include "game/scoring/GameStats.h"
#include "support/GameSceneFixture.h"

namespace {

// The scene is booted by the base fixture, then the character and its audio component are looked
// up in it. Tests raise events directly on the character, Game and Flypack, without playing a run,
// and read the result from the audio system's record of started clips.
class CharacterAudioTest : public GameSceneFixture {
protected:
    void BootOptions(CommandLine& options) override { options.skipTutorial = false; }
    void SetUp() override {
        GameSceneFixture::SetUp();
        character = Character::Instance();
        ASSERT_NE(character, nullptr);
        audio = character->gameObject().GetComponent<CharacterAudio>();
        ASSERT_NE(audio, nullptr) << "the character carries its audio";
        // Sounds started while the scene booted are dropped here, so Heard() holds what the test
        // itself sets off.
        world().audio.played.clear();
    }
    // Clip names in the order they were started. Comparing the whole list therefore also catches
    // an extra sound, a repeated one or a wrong order.
    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& p : world().audio.played) clips.push_back(p.clip);
        return clips;
    }
    // Counts over whatever the log holds at the time of the call, not just since the last event.
    // Each match adds 1, as the condition is a bool added to an int.
    int Warnings(const std::string& part) {
        int n = 0;
        for (const auto& e : world().log.Entries())
            n += e.level == engine::Log::Level::Warning && e.message.find(part) != std::string::npos;
        return n;
    }
    Character* character = nullptr;
    CharacterAudio* audio = nullptr;
};

}  // namespace

TEST_F(CharacterAudioTest, EventsAreHeard) {
    using S = Character::StumbleType;
    // The rows for Game, GameStats and Flypack ignore the character passed in and go to the shared
    // instances.
    struct Case {
        const char* what;
        std::function<void(Character&)> raise;
        std::vector<std::string> heard;
    };
    // The rows share one scene and nothing is reset between them except the played list. The score
    // booster row leaves the booster on, which the check after the loop depends on. Starting the
    // jetpack with false gives "powerup" before "flypack", while true, a headstart, gives
    // "flypack" alone.
    const Case cases[] = {
        {"dodge left",
         [](Character& c) { c.OnChangeTrack.Invoke(Character::OnChangeTrackDirection::Left); },
         {"dodge"}},
        {"dodge right",
         [](Character& c) { c.OnChangeTrack.Invoke(Character::OnChangeTrackDirection::Right); },
         {"dodge"}},
        {"stumble", [](Character& c) { c.OnStumble.Invoke(S::Normal, {}, {}, ""); }, {"stumble"}},
        {"stumble in a bush", [](Character& c) { c.OnStumble.Invoke(S::Bush, {}, {}, ""); }, {"stumbleBush"}},
        {"stumble on a side", [](Character& c) { c.OnStumble.Invoke(S::Side, {}, {}, ""); }, {"stumbleSide"}},
        {"turbo 0",
         [](Character&) { Game::Instance()->OnTurboHeadstartInput.Invoke(0); },
         {"turboHeadstart0"}},
        {"turbo 2",
         [](Character&) { Game::Instance()->OnTurboHeadstartInput.Invoke(2); },
         {"turboHeadstart2"}},
        {"score booster",
         [](Character&) { GameStats::Instance().SetScoreBoosterActivated(true); },
         {"powerup"}},
        {"jetpack", [](Character&) { Flypack::Instance()->OnStart.Invoke(false); }, {"powerup", "flypack"}},
        {"jetpack stop", [](Character&) { Flypack::Instance()->OnStop.Invoke(); }, {"powerdown"}},
        {"headstart", [](Character&) { Flypack::Instance()->OnStart.Invoke(true); }, {"flypack"}},
    };
    for (const Case& c : cases) {
        world().audio.played.clear();
        c.raise(*character);
        EXPECT_EQ(Heard(), c.heard) << c.what;
    }
    // The booster is still on from its row, so setting it again is no change. The played list was
    // last cleared before the headstart row, so that row's "flypack" is what must still stand
    // there alone.
    GameStats::Instance().SetScoreBoosterActivated(true);
    EXPECT_EQ(Heard(), std::vector<std::string>{"flypack"}) << "a booster already on is not heard again";
    ExpectNoErrors();
}

TEST_F(CharacterAudioTest, JetpackLoopRunsFromStartToStop) {
    FlybackLoop* loop = SoundManager::Instance()->flyback.get();
    ASSERT_NE(loop, nullptr);
    Flypack::Instance()->OnStart.Invoke(false);
    // The start is checked after two seconds of frames, so the loop has to keep going. The stop
    // below is checked with no step in between, so it has to take effect inside the Invoke call.
    StepSeconds(2.f);
    EXPECT_TRUE(loop->source()->isPlaying());
    Flypack::Instance()->OnStop.Invoke();
    EXPECT_FALSE(loop->source()->isPlaying());
}

TEST_F(CharacterAudioTest, MissingEntriesAreSkippedWithAWarning) {
    // One entry is left, at index 0, so headstart version 2 now lies past the end of the list.
    audio->TurboHeadstartSound.resize(1);
    Game::Instance()->OnTurboHeadstartInput.Invoke(2);
    // 7 and -1 try a stumble kind past the sounds and one below zero, as a check against the upper
    // bound alone would let -1 through.
    character->OnStumble.Invoke(static_cast<Character::StumbleType>(7), {}, {}, "");
    character->OnStumble.Invoke(static_cast<Character::StumbleType>(-1), {}, {}, "");
    EXPECT_TRUE(Heard().empty());
    // Each skipped event logs its own warning: one for the headstart, two for the two stumbles.
    EXPECT_EQ(Warnings("turbo headstart"), 1);
    EXPECT_EQ(Warnings("stumble"), 2);
    // A default AudioClipInfo names no clip, so the dodge event still arrives but starts nothing.
    audio->DodgeLeft = AudioClipInfo{};
    character->OnChangeTrack.Invoke(Character::OnChangeTrackDirection::Left);
    EXPECT_TRUE(Heard().empty()) << "an empty clip is skipped silently";
}
