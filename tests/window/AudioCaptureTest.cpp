// --audio-out records what the mixer plays: a tone started at pitch 1 and, half a second later, the
// same tone at pitch 1.5 come out as audible sound at two distinct frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/mixer/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "window/WindowTestSupport.h"

using namespace engine;

namespace {

// Makes a sine at half of full scale, with as many samples as the clip's own rate needs for the
// given seconds.
std::shared_ptr<AudioClip> Tone(float hz, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->samples.resize(size_t(seconds * clip->sampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(2.f * 3.14159265f * hz * float(i) / float(clip->sampleRate));
    return clip;
}

// Frequency from upward zero crossings over [from, to) seconds.
float Frequency(const audio::WavFile& wav, float from, float to) {
    // A sine crosses zero upward once a cycle, so 440 Hz over 0.3 s gives about 132 crossings, and
    // 132 / 0.3 = 440. One crossing missed at an edge shifts the result by some 3.3 Hz, well
    // within the tolerance of 15.
    const auto& s = wav.Samples();
    // The end is cut to the recording's length; a range starting beyond it is empty and gives 0.
    const size_t a = size_t(from * wav.SampleRate()), b = std::min(s.size(), size_t(to * wav.SampleRate()));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return b > a ? crossings / (float(b - a) / wav.SampleRate()) : 0.f;
}

float Rms(const audio::WavFile& wav, float from, float to) {
    const auto& s = wav.Samples();
    const size_t a = size_t(from * wav.SampleRate()), b = std::min(s.size(), size_t(to * wav.SampleRate()));
    double sum = 0;
    // Widening to double before multiplying keeps the square of a loud sample from overflowing.
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? float(std::sqrt(sum / double(b - a))) : 0.f;
}

}  // namespace

TEST_F(WindowTest, RecordingHoldsTwoPitchesOfOneTone) {
    // Registered before the run, under the name both sources ask for.
    world().audio.AddClip(Tone(440, 0.4f));
    GameObject& speaker = world().CreateObject("Speaker");
    AudioSource& low = speaker.AddComponent<AudioSource>();
    low.clipName = "tone";
    AudioSource& high = world().CreateObject("Speaker2").AddComponent<AudioSource>();
    high.clipName = "tone";
    // Faster playback also shortens the tone: 0.4 / 1.5 is about 0.27 s, so it sounds from 0.5 to
    // 0.77 s and the window measured below, 0.55 to 0.75, lies inside it.
    high.pitch = 1.5f;

    int frame = 0;
    sdl::WindowOptions options;
    options.frames = 60;
    // A fixed frame time ties frame numbers to seconds, which puts frame 30 at 0.5 s.
    options.fixedFrameTime = 1.f / 60.f;
    options.audioOutPath = OutPath("out.wav");
    ASSERT_EQ(sdl::RunWindowed(world(), options,
                               [&](World&) {
                                   if (frame == 0) low.Play();
                                   if (frame == 30) high.Play();
                                   ++frame;
                               }),
              0);

    audio::WavFile wav;
    ASSERT_TRUE(audio::WavFile::Load(options.audioOutPath, wav));
    EXPECT_NEAR(float(wav.Samples().size()) / wav.SampleRate(), 1.0f, 0.02f) << "60 frames are one second";
    EXPECT_GT(Rms(wav, 0.05f, 0.35f), 3000) << "the first tone is audible";
    // The first tone ends at 0.4 s and the second starts at 0.5 s; the window keeps 0.02 s clear
    // of both.
    EXPECT_LT(Rms(wav, 0.42f, 0.48f), 50) << "silence after the first tone ends";
    EXPECT_GT(Rms(wav, 0.55f, 0.75f), 3000) << "the second tone is audible";
    EXPECT_NEAR(Frequency(wav, 0.05f, 0.35f), 440, 15);
    EXPECT_NEAR(Frequency(wav, 0.55f, 0.75f), 660, 15) << "pitch 1.5 plays the tone a fifth higher";
    EXPECT_FALSE(low.isPlaying()) << "a source stops when its clip has played out";
}
