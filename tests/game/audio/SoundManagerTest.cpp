// The sound manager: authored sounds draw volume and pitch from their ranges, voices are chosen the
// way the pool promises, the effect source plays one clip at a time, the music is muffled on the menu
// and clear in a run without the intro restarting it, jingles duck the music along the fade curve,
// and a second manager goes away.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/audio/FlybackLoop.h"
#include "game/audio/IngameLoop.h"
#include "game/audio/SoundInfo.h"
#include "game/audio/SoundManager.h"
#include "game/audio/StartSound.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A world with just a sound manager in it. Tests call the manager directly, step the clock to let
// clips run out or fades advance, and then look at its voices, its loops and the audio system's
// record of plays.
class SoundManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        manager = &world().CreateObject("SoundManager").AddComponent<SoundManager>();
        // The manager gets one frame before a test uses it.
        Step();
    }
    // Plays with the default volume and pitch ranges and returns the voice taken, or nullptr when
    // no voice was taken.
    SoundInfo* Play(const std::string& clip) { return manager->PlayAudioClip(AudioClipInfo{clip}); }
    // Names of the pool's voices, in order ("empty" before a voice's first clip).
    std::vector<std::string> Voices() const {
        std::vector<std::string> names;
        for (const auto& v : manager->soundList()) names.push_back(v->_name);
        return names;
    }
    // A voice keeps its clip's name after the clip has ended, so the name alone would also count
    // idle voices; the source must still be playing too.
    int Playing(const std::string& clip) const {
        int n = 0;
        for (const auto& v : manager->soundList()) n += v->_name == clip && v->audioSource->isPlaying();
        return n;
    }
    IngameLoop& Music() const { return *manager->ingame; }

    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, AuthoredSoundDrawsVolumeAndPitchFromItsRanges) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    AudioClipInfo info;
    info.Clip = "coin";
    info.minVolume = 0.2f;
    info.maxVolume = 0.4f;
    info.minPitch = 0.9f;
    info.maxPitch = 1.2f;
    world().audio.played.clear();
    // Twenty plays without a step are far more than the five voices can hold. Later plays cut
    // earlier ones, yet each must still get a voice.
    for (int i = 0; i < 20; ++i) ASSERT_NE(manager->PlayAudioClip(info), nullptr);
    ASSERT_EQ(world().audio.played.size(), 20u) << "every play goes through an audio source";
    bool variedVolume = false, variedPitch = false;
    // The ranges are checked on the play records, because a voice that was reused shows just its
    // latest volume and pitch.
    for (const auto& p : world().audio.played) {
        EXPECT_EQ(p.clip, "coin");
        EXPECT_GE(p.volume, 0.2f);
        EXPECT_LE(p.volume, 0.4f);
        EXPECT_GE(p.pitch, 0.9f);
        EXPECT_LE(p.pitch, 1.2f);
        // One play that differs from the first is enough. A draw made once and then reused would
        // leave both flags false.
        variedVolume |= p.volume != world().audio.played[0].volume;
        variedPitch |= p.pitch != world().audio.played[0].pitch;
    }
    EXPECT_TRUE(variedVolume && variedPitch) << "each play draws anew";

    EXPECT_EQ(manager->PlayAudioClip(AudioClipInfo{}), nullptr) << "no clip, no voice";
    EXPECT_EQ(Play("no_such_recipe"), nullptr) << "a clip that cannot load takes no voice";
    // Still twenty: neither refused play reached an audio source.
    EXPECT_EQ(world().audio.played.size(), 20u);
}

// Each row plays one clip and shows the pool after it (five voices, one-second steps let every voice
// finish when asked).
TEST_F(SoundManagerTest, VoicePoolTable) {
    struct Row {
        const char* clip;
        bool waitFirst;  // let every voice finish before this play
        std::vector<std::string> after;
        const char* why;
    };
    // Each row starts from the pool the row before left, so the order matters. After the wait both
    // coin voices are idle and the third play reuses the first of them. Jump, roll and crash then
    // fill the three fresh voices, which leaves the second voice as the one idle place for
    // stumble. With five voices busy, powerup cuts the first.
    const Row rows[] = {
        {"coin", false, {"coin", "empty", "empty", "empty", "empty"}, "a fresh voice"},
        {"coin",
         false,
         {"coin", "coin", "empty", "empty", "empty"},
         "the clip is still playing: a second voice"},
        {"coin",
         true,
         {"coin", "coin", "empty", "empty", "empty"},
         "an idle voice holding the clip is replayed"},
        {"jump",
         false,
         {"coin", "coin", "jump", "empty", "empty"},
         "fresh voices before ones holding other clips"},
        {"roll", false, {"coin", "coin", "jump", "roll", "empty"}, ""},
        {"crash", false, {"coin", "coin", "jump", "roll", "crash"}, ""},
        {"stumble", false, {"coin", "stumble", "jump", "roll", "crash"}, "no fresh voice: the last idle one"},
        {"powerup",
         false,
         {"powerup", "stumble", "jump", "roll", "crash"},
         "every voice busy: the first is cut"},
    };
    for (const Row& r : rows) {
        // One second outlasts the coin clip, so both coin voices are idle before the third play.
        if (r.waitFirst) StepSeconds(1.f);
        ASSERT_NE(Play(r.clip), nullptr) << r.clip;
        // The whole pool is compared, so a play that disturbs a second voice fails as well.
        EXPECT_EQ(Voices(), r.after) << r.clip << ": " << r.why;
    }
    // The second voice's coin was replaced by stumble and the first one's by powerup, so no voice
    // is left playing it.
    EXPECT_EQ(Playing("coin"), 0) << "the cut voice no longer plays the coin";
    EXPECT_EQ(Playing("powerup"), 1);
    // Voices become available again through stepping, once their clips have run out.
    StepSeconds(2.f);
    for (const auto& v : manager->soundList())
        EXPECT_TRUE(v->available) << v->_name << " freed after its clip";
}

TEST_F(SoundManagerTest, VoiceMarkedToGoAwayLeavesThePool) {
    SoundInfo* voice = Play("coin");
    ASSERT_NE(voice, nullptr);
    // The mark does not cut the clip: the voice is played first and goes away during the steps
    // that follow.
    voice->destroyAfterPlay = true;
    // The Ref turns false when the voice is destroyed. The plain pointer must not be used after
    // the step below.
    Ref<SoundInfo> ref = voice;
    StepSeconds(1.f);
    EXPECT_FALSE(ref) << "its object is destroyed";
    // The pool shrinks from five voices to four; the lost one is not replaced.
    EXPECT_EQ(manager->soundList().size(), 4u);
    EXPECT_NE(Play("coin"), nullptr) << "the rest of the pool still plays";
}

TEST_F(SoundManagerTest, EffectSourcePlaysOneClipAtATime) {
    AudioClipInfo info;
    // Equal ends leave the draw one possible result, so the volume can be compared with 0.5
    // exactly.
    info.minVolume = info.maxVolume = 0.5f;
    // The info names no clip here; the first argument chooses it and the info supplies volume and
    // pitch.
    manager->PlayAudioSource("jump", info);
    manager->PlayAudioSource("roll", info);
    AudioSource* source = manager->effectSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clipName, "roll") << "the second clip cut the first";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    manager->PlayAudioSource("", info);
    EXPECT_EQ(source->clipName, "roll") << "an empty clip that was never kept is ignored";
}

TEST_F(SoundManagerTest, MusicIsMuffledOnTheMenuAndClearInARunWithoutTheIntroRestartingIt) {
    AudioSource* music = Music().source();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying()) << "the music plays from the start";
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(Music().muffled());
    EXPECT_FLOAT_EQ(music->volume, 0.3f);

    // SetLoopState chooses the loop that BackgroundSoundChange acts on; true stops that loop and
    // false plays it. For the music, stopping means muffling, and it has no effect until a first
    // Play has set hasPlayedIntro.
    manager->SetLoopState(SoundManager::LoopType::ingame);
    manager->BackgroundSoundChange(true);
    EXPECT_FALSE(Music().muffled()) << "before the first run, stopping changes nothing";

    // The music has to be past its beginning, or a restart by the first Play would not show in its
    // time.
    StepSeconds(0.5f);
    const float heard = music->time;
    ASSERT_GT(heard, 0.f);
    // Cleared just before the first Play, so an empty list afterwards shows that no source was
    // started again.
    world().audio.played.clear();
    manager->BackgroundSoundChange(false);
    EXPECT_TRUE(Music().hasPlayedIntro);
    EXPECT_GE(music->time, heard) << "the first Play does not restart the music";
    EXPECT_TRUE(world().audio.played.empty());

    manager->BackgroundSoundChange(true);
    EXPECT_TRUE(Music().muffled()) << "back on the menu the music is muffled";
    EXPECT_FLOAT_EQ(music->volume, Music().menuMusicVolume);
    EXPECT_TRUE(music->isPlaying()) << "the music never stops";

    // Playback is well past zero by now, so the time of 0 checked below can come from nothing but
    // a restart.
    StepSeconds(0.5f);
    manager->BackgroundSoundChange(false);
    EXPECT_FALSE(Music().muffled());
    EXPECT_FLOAT_EQ(music->time, 0.f) << "a later run starts the track from its beginning";
    EXPECT_FLOAT_EQ(music->volume, Music().ingameMusicVolume);

    // Neither 12, which is no loop type, nor none replaces the current loop, so ingame stays
    // chosen.
    manager->SetLoopState(static_cast<SoundManager::LoopType>(12));
    EXPECT_EQ(manager->currentLoop(), SoundManager::LoopType::ingame) << "out-of-range types are ignored";
    manager->SetLoopState(SoundManager::LoopType::none);
    EXPECT_EQ(manager->currentLoop(), SoundManager::LoopType::ingame);
}

// The start jingle ducks the music at 0.3: down over 0.5 s, silent for its 1 s pause, back over 2 s.
TEST_F(SoundManagerTest, JingleDucksTheMusicAlongTheFadeCurve) {
    manager->SetLoopState(SoundManager::LoopType::start);
    manager->BackgroundSoundChange(false);
    // Times count from the start of the jingle, not from the mark before. A low and high that are
    // equal ask for one volume, give or take 0.01.
    struct Mark {
        float at;  // seconds after the jingle started
        float low, high;
    };
    // The smooth step is at 0.5 half-way, so at 0.25 s the music is at 0.3 * 0.5 = 0.15. The fall
    // ends at 0.5 s and the pause at 1.5 s. The rise then takes until 3.5 s, passing 0.15 again at
    // 2.5 s, so 3.7 s must show the full 0.3.
    const Mark marks[] = {{0.25f, 0.1f, 0.2f},  // half-way down the smooth step: 0.15
                          {0.6f, 0.f, 0.f},     // silent
                          {1.4f, 0.f, 0.f},     // still in the pause
                          {2.5f, 0.1f, 0.2f},   // half-way up
                          {3.7f, 0.3f, 0.3f}};  // back
    float now = 0;
    for (const Mark& m : marks) {
        // Steps just the difference to the last mark: from 0.25 to 0.6 that is 0.35 s.
        StepSeconds(m.at - now);
        now = m.at;
        EXPECT_GE(Music().source()->volume, m.low - 0.01f) << "at " << m.at << " s";
        EXPECT_LE(Music().source()->volume, m.high + 0.01f) << "at " << m.at << " s";
    }
    EXPECT_TRUE(manager->start->source()->clip) << "the jingle had a real sound";
}

TEST_F(SoundManagerTest, FlypackLoopPlaysAtANewPitchUntilStopped) {
    manager->SetLoopState(SoundManager::LoopType::flypack);
    manager->BackgroundSoundChange(false);
    StepSeconds(3.f);
    AudioSource* loop = manager->flyback->source();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.4f);
    // The pitch is drawn when the loop starts, so it is checked against the ends of its range,
    // while the volume is fixed.
    EXPECT_GE(loop->pitch, 0.8f);
    EXPECT_LE(loop->pitch, 1.1f);
    EXPECT_FLOAT_EQ(loop->spatialBlend, 0.5f);
    // Unlike the music, which keeps playing muffled, this loop really stops.
    manager->BackgroundSoundChange(true);
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(SoundManagerTest, SecondManagerDestroysItself) {
    // Held by Ref because the object is expected to be gone after the step, when a plain pointer
    // would dangle.
    Ref<SoundManager> second = &world().CreateObject("SoundManager2").AddComponent<SoundManager>();
    Step();
    EXPECT_FALSE(second);
    // The one leaving must neither take over the shared instance nor clear it on its way out, or
    // later sounds would find no manager.
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_NE(Play("coin"), nullptr);
}
