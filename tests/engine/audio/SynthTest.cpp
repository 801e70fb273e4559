// Sound recipes: note names give the right frequencies, tones and tunes render at the pitch and
// length they describe, glides end where they say, and every shipped recipe makes real sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/synth/SoundLibrary.h"
#include "engine/audio/synth/Synth.h"
#include "engine/core/World.h"
#include "engine/storage/Resources.h"

using engine::audio::Synth;
using nlohmann::json;

namespace {

// Frequency from upward zero crossings of samples [a, b).
float Frequency(const std::vector<float>& s, size_t a, size_t b, int rate) {
    // Each upward crossing marks one period, whatever the wave's shape. The result moves in steps
    // of one crossing per window: 10 Hz for a window of 0.1 s. The window must lie within the
    // samples, since the division uses its full length.
    int crossings = 0;
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings / (float(b - a) / float(rate));
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

}  // namespace

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    // Sharps, flats and lower-case letters are accepted. A missing octave, an unknown letter or a
    // stray character gives 0 and no error.
    const Case cases[] = {{"A4", 440.f},    {"A5", 880.f}, {"C4", 261.63f}, {"C#5", 554.37f},
                          {"Bb3", 233.08f}, {"a2", 110.f}, {"A", 0.f},      {"H4", 0.f},
                          {"C#", 0.f},      {"", 0.f},     {"-", 0.f},      {"Cx4", 0.f}};
    for (const Case& c : cases) EXPECT_NEAR(Synth::NoteFrequency(c.name), c.hz, 0.05f) << c.name;
}

TEST(Synth, ToneRendersAtItsFrequencyAndLength) {
    const Synth synth(8000);
    const json recipe = {
        {"voices",
         {{{"wave", "sine"}, {"duration", 0.5}, {"freq", 400}, {"release", 0.1}, {"volume", 0.5}}}}};
    const auto s = synth.Render(recipe);
    // (0.5 + 0.1) s * 8000 = 4800 samples. The frequency window below stops at 3600, before the
    // release starts at 4000.
    EXPECT_EQ(s.size(), 4800u) << "duration plus release";
    EXPECT_NEAR(Frequency(s, 400, 3600, 8000), 400.f, 5.f);
    EXPECT_NEAR(Peak(s), 0.5f, 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "the release fades to silence";
}

TEST(Synth, GlideEndsAtItsTargetFrequency) {
    const Synth synth(16000);
    const json recipe = {
        {"voices",
         {{{"wave", "square"}, {"duration", 1.0}, {"freq", 200}, {"freqEnd", 800}, {"release", 0}}}}};
    const auto s = synth.Render(recipe);
    // Each window covers a tenth of the glide and measures its average, so the first reads
    // somewhat above 200 Hz and the last somewhat below 800.
    EXPECT_NEAR(Frequency(s, 0, 1600, 16000), 215.f, 25.f);
    EXPECT_NEAR(Frequency(s, 14400, 16000, 16000), 760.f, 50.f);
}

TEST(Synth, TuneStepsThroughItsNotesInBeats) {
    const Synth synth(8000);
    // 120 bpm: a beat is 0.5 s; "A4 - A5:2" is A4 for a beat, a rest, A5 for two beats.
    const json recipe = {{"bpm", 120},
                         {"tracks", {{{"wave", "sine"}, {"notes", "A4 - A5:2"}, {"release", 0.01}}}}};
    float length = 0;
    const auto voices = synth.Voices(recipe, &length);
    // The rest takes up time but makes no voice. A4 fills 0 to 0.5 s, the rest 0.5 to 1 s and A5 1
    // to 2 s; the reported length leaves out the release.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[1].start, 1.0f);
    EXPECT_FLOAT_EQ(length, 2.0f);
    const auto s = synth.Render(recipe);
    EXPECT_NEAR(Frequency(s, 400, 3200, 8000), 440.f, 8.f);
    // The rest covers samples 4000 to 8000. The window starts 200 later because A4's release of
    // 0.01 s still sounds for 80 samples.
    EXPECT_LT(Peak({s.begin() + 4200, s.begin() + 7800}), 0.01f) << "the rest is silent";
    EXPECT_NEAR(Frequency(s, 8400, 14000, 8000), 880.f, 10.f);
}

TEST(Synth, LengthFixesALoopWhateverItsNotes) {
    const Synth synth(1000);
    // At 60 bpm a beat is one second, so D4 would run from 1 s to 5 s; the fixed length cuts it at
    // 3 s, or 3000 samples.
    const json recipe = {{"bpm", 60}, {"length", 3}, {"tracks", {{{"notes", "C4 D4:4"}}}}};
    EXPECT_EQ(synth.Render(recipe).size(), 3000u) << "the note past the loop's end is cut";
}

TEST(Synth, RecipeWithoutVoicesRendersNothing) {
    const Synth synth;
    // Wrong types, empty lists and tunes made only of rests and unknown notes must all give an
    // empty result, not an exception.
    for (const json& recipe : {json(), json::array(), json{{"voices", json::array()}}, json{{"voices", 3}},
                               json{{"tracks", {{{"notes", "- - x9"}}}}}}) {
        EXPECT_TRUE(synth.Render(recipe).empty()) << recipe.dump();
    }
}

TEST(Synth, EveryShippedRecipeIsAudibleAndInRange) {
    const std::filesystem::path dir = std::filesystem::path(engine::Resources::DefaultRoot()) / "Sounds";
    int recipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        // Counted so that a folder without recipes fails at the end instead of passing with
        // nothing checked.
        ++recipes;
        std::ifstream f(entry.path());
        // With exceptions switched off, bad JSON comes back as a discarded value, and the
        // assertion can name the file.
        const json recipe = json::parse(f, nullptr, false);
        ASSERT_FALSE(recipe.is_discarded()) << entry.path();
        const auto s = Synth(44100).Render(recipe);
        const std::string name = entry.path().filename().string();
        EXPECT_GT(s.size(), 441u) << name << " is shorter than 10 ms";
        EXPECT_LE(s.size(), 44100u * 30) << name << " is longer than 30 s";
        EXPECT_GT(Peak(s), 0.05f) << name << " is silent";
        EXPECT_LE(Peak(s), 1.f) << name;
    }
    EXPECT_GT(recipes, 0) << "no recipes found in " << dir;
}

TEST(Synth, ClipsRenderedAheadAreTheClipsMadeOnFirstUse) {
    engine::WorldOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "laneway-synth-ahead").string();
    options.echoLog = false;
    engine::World world(options);
    engine::audio::SoundLibrary::StartRenderingAhead(world);
    // The music, which the worker renders first, and a short clip it may not have reached yet.
    for (const std::string name : {"ingame", "coin"}) {
        // Whether the worker has finished this clip or not, the caller must get a complete one.
        const auto ahead = world.audio.GetClip(name);
        const auto direct = engine::audio::SoundLibrary::Load(world.resources, name);
        ASSERT_TRUE(ahead && direct) << name;
        EXPECT_EQ(ahead->name, name);
        // The samples are compared exactly, so rendering has to be repeatable: a recipe using
        // randomness needs the same draws on each render.
        EXPECT_EQ(ahead->samples, direct->samples) << name;
    }
    EXPECT_EQ(world.audio.GetClip("no-such-sound"), nullptr);
}
