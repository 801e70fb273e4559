// The mirror between the world's AudioSources and the mixer: a playing source sounds, follows its
// volume and pitch, restarts when played again, stops sounding when stopped, disabled or destroyed,
// and stops itself when a one-shot clip has played out.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/mixer/Mixer.h"
#include "engine/audio/mixer/SourceMixer.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class SourceMixerTest : public WorldFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first, as the lines below already use the world.
        WorldFixture::SetUp();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "beep";
        // The clip and the mixer both run at 1000 Hz, so one mixed sample uses up one clip sample
        // and the clip lasts 0.1 s. Its constant 0.5 lets a test read the applied volume straight
        // from the output.
        clip->sampleRate = 1000;
        clip->samples.assign(100, 0.5f);
        world().audio.AddClip(clip);
        object = &world().CreateObject("Speaker");
        source = &object->AddComponent<AudioSource>();
        source->clipName = "beep";
    }
    // Syncs, then mixes `n` samples and returns the last one.
    float Run(int n) {
        sync.Sync(world().audio);
        // Run(0) only syncs, letting the source learn what the last mix did; the buffer keeps one
        // zero so that there is still a value to return.
        std::vector<float> out(size_t(std::max(n, 1)));
        mixer.Mix(out.data(), n);
        return out[size_t(std::max(n, 1)) - 1];
    }

    audio::Mixer mixer{1000, 8};
    // Declared after the mixer it works on, because members are built in this order and destroyed
    // in reverse.
    audio::SourceMixer sync{mixer};
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(SourceMixerTest, PlayingSourceSoundsAndFollowsItsSettings) {
    EXPECT_FLOAT_EQ(Run(10), 0.f) << "nothing plays before Play";
    source->Play();
    EXPECT_FLOAT_EQ(Run(10), 0.5f);
    source->volume = 0.5f;
    EXPECT_FLOAT_EQ(Run(10), 0.25f);
    world().audio.masterVolume = 0.5f;
    EXPECT_FLOAT_EQ(Run(10), 0.125f);
    world().audio.muted = true;
    EXPECT_FLOAT_EQ(Run(10), 0.f);
    world().audio.muted = false;
    EXPECT_TRUE(source->mixerOwned) << "the mixer owns the play position now";
    // Four runs of 10 samples were mixed since Play, but Sync comes before Mix in Run, so the
    // source has only heard of the first 30.
    EXPECT_NEAR(source->time, 0.03f, 1e-4f);
}

TEST_F(SourceMixerTest, OneShotSourceStopsWhenItsClipEnds) {
    source->Play();
    Run(60);
    EXPECT_TRUE(source->isPlaying());
    Run(60);
    // The clip ends after 100 of the 120 samples, inside the mix; only the next sync can tell the
    // source.
    Run(0);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    Run(250);
    Run(0);
    EXPECT_TRUE(source->isPlaying()) << "a looping source keeps going";
}

TEST_F(SourceMixerTest, PlayAgainRestartsFromTheBeginning) {
    source->Play();
    Run(80);
    source->Play();
    Run(50);
    Run(0);
    EXPECT_TRUE(source->isPlaying()) << "80 + 50 samples: still playing only if the second Play restarted";
    EXPECT_NEAR(source->time, 0.05f, 1e-3f);
}

TEST_F(SourceMixerTest, StoppedDisabledOrDestroyedSourcesFallSilent) {
    const auto silentAfter = [&](const std::function<void()>& end) {
        source->Play();
        EXPECT_GT(Run(5), 0.f);
        end();
        // Only 5 of the clip's 100 samples were used before the end, so silence here cannot come
        // from the clip running out.
        return Run(5) == 0.f;
    };
    EXPECT_TRUE(silentAfter([&] { source->Stop(); }));
    EXPECT_TRUE(silentAfter([&] { object->SetActive(false); }));
    object->SetActive(true);
    // This case comes last because object and source dangle after it.
    EXPECT_TRUE(silentAfter([&] { world().DestroyImmediate(*object); }));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(SourceMixerTest, OneShotsOfASourceAreStartedOnce) {
    source->PlayOneShot("beep", 0.5f);
    source->PlayOneShot("beep", 0.5f);
    EXPECT_FLOAT_EQ(Run(10), 0.5f) << "two one-shots at half volume";
    EXPECT_TRUE(source->oneShots().empty());
    // Starting them again would add two more voices and give 1.0.
    EXPECT_FLOAT_EQ(Run(10), 0.5f) << "and they are not started a second time";
}
