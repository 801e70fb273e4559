// The software mixer: pitch changes how fast a clip is used up, loops wrap, volumes scale, a full
// voice set cuts the oldest one-shot before any loop, stale voice ids do nothing, and a pile of loud
// voices saturates instead of wrapping around.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer/Mixer.h"

using engine::audio::Mixer;

namespace {

Mixer::Samples Constant(float value, size_t n) {
    return std::make_shared<const std::vector<float>>(n, value);
}

// Frames mixed until the voice is gone (capped).
int FramesUntilDone(Mixer& m, Mixer::VoiceId id, int cap = 100000) {
    std::vector<float> out(1);
    int frames = 0;
    while (m.IsPlaying(id) && frames < cap) {
        m.Mix(out.data(), 1);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(Mixer, PitchSetsHowFastAClipIsUsedUp) {
    struct Case {
        float pitch;
        int frames;
    };
    const Case cases[] = {{1.f, 1000}, {2.f, 500}, {0.5f, 2000}, {0.f, 100000}, {-3.f, 100000}};
    for (const Case& c : cases) {
        Mixer m(44100, 4);
        const auto id = m.Play(Constant(0.1f, 1000), 1.f, c.pitch, false);
        // Pitch 0 or below is held at a crawl: the voice never ends on its own, but it still advances.
        const int frames = FramesUntilDone(m, id);
        EXPECT_NEAR(frames, c.frames, 2) << "pitch " << c.pitch;
        if (c.pitch <= 0) {
            EXPECT_GT(m.Time(id), 0.f);
        }
    }
}

TEST(Mixer, ClipAtAnotherSampleRateKeepsItsLength) {
    // Half a second of a 22050 Hz clip lasts half a second at 44100 Hz, and its time says so.
    Mixer m(44100, 2);
    const auto id = m.Play(Constant(0.1f, 11025), 1.f, 1.f, false, 22050);
    std::vector<float> out(22050);
    m.Mix(out.data(), 11025);
    EXPECT_NEAR(m.Time(id), 0.25f, 1e-3f);
    EXPECT_NEAR(FramesUntilDone(m, id), 11025, 2);
}

TEST(Mixer, LoopWrapsAndStopEndsIt) {
    Mixer m(1000, 4);
    const auto id = m.Play(Constant(0.25f, 100), 1.f, 1.f, true);
    std::vector<float> out(350);
    m.Mix(out.data(), 350);
    EXPECT_TRUE(m.IsPlaying(id));
    EXPECT_NEAR(m.Time(id), 0.05f, 1e-4f) << "350 samples into a 100-sample loop is 50 in";
    EXPECT_FLOAT_EQ(out[349], 0.25f);
    m.Stop(id);
    EXPECT_FALSE(m.IsPlaying(id));
    m.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[5], 0.f);
}

TEST(Mixer, VolumesAndMasterScaleTheSum) {
    Mixer m(1000, 4);
    m.Play(Constant(0.2f, 100), 0.5f, 1.f, false);
    m.Play(Constant(0.2f, 100), 1.5f, 1.f, false);
    std::vector<float> out(10);
    m.Mix(out.data(), 10);
    EXPECT_NEAR(out[3], 0.4f, 1e-5f);
    m.SetMasterVolume(0.5f);
    m.Mix(out.data(), 10);
    EXPECT_NEAR(out[3], 0.2f, 1e-5f);
    m.SetMasterVolume(7.f);
    EXPECT_FLOAT_EQ(m.MasterVolume(), 1.f) << "master volume is clamped to 0..1";
}

TEST(Mixer, FullVoiceSetCutsTheOldestOneShotFirst) {
    Mixer m(1000, 3);
    const auto loop = m.Play(Constant(0.1f, 50), 1.f, 1.f, true);
    const auto first = m.Play(Constant(0.1f, 500), 1.f, 1.f, false);
    const auto second = m.Play(Constant(0.1f, 500), 1.f, 1.f, false);
    const auto third = m.Play(Constant(0.1f, 500), 1.f, 1.f, false);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_FALSE(m.IsPlaying(first)) << "the oldest one-shot made room";
    EXPECT_TRUE(m.IsPlaying(second));
    EXPECT_TRUE(m.IsPlaying(third));
    // The cut voice's id is stale: changing it must not touch the voice that took its slot.
    m.SetVolume(first, 0.f);
    m.Stop(first);
    EXPECT_TRUE(m.IsPlaying(third));
    std::vector<float> out(1);
    m.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.3f, 1e-5f);
}

TEST(Mixer, OnlyLoopsPlayingTheOldestLoopIsCut) {
    Mixer m(1000, 2);
    const auto a = m.Play(Constant(0.1f, 50), 1.f, 1.f, true);
    const auto b = m.Play(Constant(0.1f, 50), 1.f, 1.f, true);
    const auto c = m.Play(Constant(0.1f, 50), 1.f, 1.f, true);
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    EXPECT_TRUE(m.IsPlaying(c));
}

TEST(Mixer, LoudPileSaturatesWithinRange) {
    Mixer m(1000, 16);
    for (int i = 0; i < 16; ++i) m.Play(Constant(i % 2 ? 0.9f : 0.8f, 100), 1.f, 1.f, false);
    std::vector<float> f(20);
    m.Mix(f.data(), 20);
    for (float x : f) {
        EXPECT_LE(std::fabs(x), 1.f);
        EXPECT_GT(x, 0.9f) << "saturated, not wrapped to a negative value";
    }
    std::vector<int16_t> s(20);
    m.Mix(s.data(), 20);
    EXPECT_GT(s[0], 29000);
}

TEST(Mixer, NothingToPlayGivesNoVoice) {
    Mixer m;
    EXPECT_EQ(m.Play(nullptr, 1.f, 1.f, false), 0u);
    EXPECT_EQ(m.Play(std::make_shared<const std::vector<float>>(), 1.f, 1.f, false), 0u);
    EXPECT_EQ(m.PlayingCount(), 0);
}

// The low-pass effect keeps a low tone and takes most of a high one away; switched off, the voice is
// as loud as it was.
TEST(Mixer, LowPassMuffledHighsAndBypassRestoresThem) {
    const auto tone = [](float hz) {
        std::vector<float> s(44100);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * std::sin(2 * 3.14159265f * hz * float(i) / 44100.f);
        return std::make_shared<const std::vector<float>>(std::move(s));
    };
    // Root mean square of 4096 frames after the filter has settled.
    const auto rms = [](Mixer& m) {
        std::vector<float> out(4096);
        m.Mix(out.data(), 2048);
        m.Mix(out.data(), 4096);
        double sum = 0;
        for (float x : out) sum += double(x) * x;
        return std::sqrt(sum / out.size());
    };
    struct Case {
        float toneHz;
        float cutoff;
        double minRatio, maxRatio;  // filtered / unfiltered level
    };
    const Case cases[] = {{100, 800, 0.95, 1.05}, {8000, 800, 0.0, 0.05}, {8000, 0, 0.99, 1.01}};
    for (const Case& c : cases) {
        Mixer plain(44100, 2), muffled(44100, 2);
        plain.Play(tone(c.toneHz), 1.f, 1.f, true);
        const auto id = muffled.Play(tone(c.toneHz), 1.f, 1.f, true);
        muffled.SetLowPass(id, c.cutoff);
        EXPECT_EQ(muffled.LowPass(id), c.cutoff);
        const double ratio = rms(muffled) / rms(plain);
        EXPECT_GE(ratio, c.minRatio) << c.toneHz << " Hz at cutoff " << c.cutoff;
        EXPECT_LE(ratio, c.maxRatio) << c.toneHz << " Hz at cutoff " << c.cutoff;
    }
}
