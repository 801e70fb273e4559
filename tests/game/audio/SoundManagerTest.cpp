// The sound manager stand-in: authored sounds draw volume and pitch from their ranges, voices are
// reused the way the pool promises, loops switch the music between menu and run, jingles duck the
// music and bring it back, and a second manager stays silent.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/audio/SoundManager.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class SoundManagerTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        manager = &world().CreateObject("SoundManager").AddComponent<SoundManager>();
        Step();
    }
    // The manager's voices playing `clip` (voices are children named after their last clip).
    int Playing(const std::string& clip) {
        int n = 0;
        for (Transform* child : manager->transform().children()) {
            AudioSource* s = child->gameObject().GetComponent<AudioSource>();
            if (s && s->clipName == clip && s->isPlaying() && child->gameObject().name == clip) ++n;
        }
        return n;
    }
    int VoicesHolding(const std::string& clip) {
        int n = 0;
        for (Transform* child : manager->transform().children()) n += child->gameObject().name == clip;
        return n;
    }

    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, InstanceIsTheSceneManager) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_EQ(manager->music(), "menu") << "the menu stage's music plays from the start";
}

TEST_F(SoundManagerTest, AuthoredSoundDrawsVolumeAndPitchFromItsRanges) {
    AudioClipInfo info;
    info.Clip = "coin";
    info.minVolume = 0.2f;
    info.maxVolume = 0.4f;
    info.minPitch = 0.9f;
    info.maxPitch = 1.2f;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(manager->PlayAudioClip(info));
    ASSERT_EQ(manager->calls.size(), 20u);
    bool variedVolume = false, variedPitch = false;
    for (const auto& c : manager->calls) {
        EXPECT_EQ(c.kind, SoundManager::Call::Kind::Clip);
        EXPECT_EQ(c.name, "coin");
        EXPECT_GE(c.volume, 0.2f);
        EXPECT_LE(c.volume, 0.4f);
        EXPECT_GE(c.pitch, 0.9f);
        EXPECT_LE(c.pitch, 1.2f);
        variedVolume |= c.volume != manager->calls[0].volume;
        variedPitch |= c.pitch != manager->calls[0].pitch;
    }
    EXPECT_TRUE(variedVolume && variedPitch) << "each play draws anew";
    int started = 0;
    for (const auto& p : world().audio.played) started += p.clip == "coin";
    EXPECT_EQ(started, 20) << "every play goes through an audio source";

    EXPECT_FALSE(manager->PlayAudioClip(AudioClipInfo{}));
    EXPECT_FALSE(manager->PlayClip(""));
    EXPECT_EQ(manager->calls.size(), 20u) << "empty sounds are skipped without a trace";
}

TEST_F(SoundManagerTest, VoicesAreReusedAndTheFirstIsCutWhenAllAreBusy) {
    manager->PlayClip("coin");
    manager->PlayClip("coin");
    EXPECT_EQ(Playing("coin"), 2) << "a second play of a running clip takes a second voice";
    StepSeconds(1.f);
    EXPECT_EQ(Playing("coin"), 0);
    manager->PlayClip("coin");
    EXPECT_EQ(VoicesHolding("coin"), 2) << "after it ended, a voice that holds the clip is reused";

    manager->PlayClip("jump");
    EXPECT_EQ(manager->transform().GetChild(1)->gameObject().name, "coin")
        << "a fresh voice is taken before one that holds another clip";
    EXPECT_EQ(manager->transform().GetChild(2)->gameObject().name, "jump");
    for (const char* clip : {"roll", "crash", "stumble"}) manager->PlayClip(clip);
    EXPECT_EQ(manager->transform().GetChild(1)->gameObject().name, "stumble")
        << "with no fresh voice left, the last idle one is taken";
    // All five voices busy, the first one playing the coin. The next sound cuts the first voice.
    ASSERT_EQ(manager->transform().GetChild(0)->gameObject().name, "coin");
    for (const char* clip : {"coin", "jump", "roll", "crash", "stumble"}) EXPECT_EQ(Playing(clip), 1) << clip;
    manager->PlayClip("powerup");
    EXPECT_EQ(manager->transform().GetChild(0)->gameObject().name, "powerup");
    EXPECT_EQ(Playing("coin"), 0);
    EXPECT_EQ(Playing("powerup"), 1);
    for (const char* clip : {"jump", "roll", "crash", "stumble"}) EXPECT_EQ(Playing(clip), 1) << clip;
}

TEST_F(SoundManagerTest, EffectSourcePlaysOneClipAtATime) {
    AudioClipInfo info;
    info.minVolume = info.maxVolume = 0.5f;
    manager->PlayAudioSource("jump", info);
    manager->PlayAudioSource("roll", info);
    GameObject* effect = manager->gameObject().FindChild("audioSourceEffect");
    ASSERT_NE(effect, nullptr);
    AudioSource* source = effect->GetComponent<AudioSource>();
    EXPECT_EQ(source->clipName, "roll") << "the second clip cut the first";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_EQ(Playing("jump"), 0);
    manager->PlayAudioSource("", info);
    EXPECT_EQ(source->clipName, "roll") << "an empty clip is ignored";
    EXPECT_EQ(manager->calls.size(), 2u);
}

TEST_F(SoundManagerTest, IngameLoopSwitchesTheMusicBetweenRunAndMenu) {
    manager->SetLoopState(SoundManager::LoopType::ingame);
    manager->BackgroundSoundChange(false);
    EXPECT_EQ(manager->music(), "ingame");
    EXPECT_FLOAT_EQ(manager->musicVolume(), manager->ingameMusicVolume);
    manager->BackgroundSoundChange(true);
    EXPECT_EQ(manager->music(), "menu") << "stopping the run's music is the menu's music, never silence";

    manager->SetLoopState(static_cast<SoundManager::LoopType>(12));
    EXPECT_EQ(manager->currentLoop(), SoundManager::LoopType::ingame)
        << "out-of-range loop types are ignored";
    manager->SetLoopState(SoundManager::LoopType::none);
    EXPECT_EQ(manager->currentLoop(), SoundManager::LoopType::ingame);

    using Kind = SoundManager::Call::Kind;
    ASSERT_EQ(manager->calls.size(), 3u);
    EXPECT_EQ(manager->calls[0].kind, Kind::SelectLoop);
    EXPECT_EQ(manager->calls[1].kind, Kind::PlayLoop);
    EXPECT_EQ(manager->calls[2].kind, Kind::StopLoop);
    EXPECT_EQ(manager->calls[2].name, "ingame");
}

TEST_F(SoundManagerTest, JingleDucksTheMusicAndBringsItBack) {
    manager->SetLoopState(SoundManager::LoopType::ingame);
    manager->BackgroundSoundChange(false);
    ASSERT_FLOAT_EQ(manager->musicVolume(), 0.3f);
    manager->SetLoopState(SoundManager::LoopType::start);
    manager->BackgroundSoundChange(false);
    struct Mark {
        float at;  // seconds after the jingle started
        float low, high;
    };
    // Fade down over 0.5 s, hold 1 s, fade up over 2 s.
    const Mark marks[] = {{0.25f, 0.05f, 0.28f},
                          {0.6f, 0.f, 0.001f},
                          {1.4f, 0.f, 0.001f},
                          {2.5f, 0.05f, 0.28f},
                          {3.7f, 0.3f, 0.3f}};
    float now = 0;
    for (const Mark& m : marks) {
        StepSeconds(m.at - now);
        now = m.at;
        EXPECT_GE(manager->musicVolume(), m.low - 1e-5f) << "at " << m.at << " s";
        EXPECT_LE(manager->musicVolume(), m.high + 1e-5f) << "at " << m.at << " s";
    }
    EXPECT_EQ(manager->music(), "ingame") << "the run's music went on under the jingle";
}

TEST_F(SoundManagerTest, FlypackLoopPlaysUntilStopped) {
    manager->SetLoopState(SoundManager::LoopType::flypack);
    manager->BackgroundSoundChange(false);
    StepSeconds(3.f);
    AudioSource* loop = manager->gameObject().FindChild("flypack")->GetComponent<AudioSource>();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_GE(loop->pitch, 0.8f);
    EXPECT_LE(loop->pitch, 1.1f);
    manager->BackgroundSoundChange(true);
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(SoundManagerTest, SecondManagerStaysSilent) {
    SoundManager& second = world().CreateObject("SoundManager2").AddComponent<SoundManager>();
    Step();
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_EQ(second.transform().childCount(), 0) << "no voices of its own";
    EXPECT_TRUE(second.PlayClip("coin")) << "a play through it reaches the first manager";
    EXPECT_EQ(manager->calls.size(), 1u);
}
