#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine::audio {

// Renders a sound recipe (a small JSON description of tones, sweeps and noise
// bursts, or a tune written as note names) into mono float samples. Every
// sound of the game is built this way at load time, so the game ships a few
// hundred bytes of recipe per sound instead of sample files, and a designer
// can retune a sound by editing text.
//
// Recipe shape:
//   { "volume": 0.8,
//     "voices": [ { "wave": "square", "start": 0, "duration": 0.1, "freq": 880,
//                   "freqEnd": 1320, "volume": 0.5, "attack": 0.005,
//                   "release": 0.05, "vibratoRate": 6, "vibratoDepth": 0.01 } ],
//     "bpm": 120, "length": 16,
//     "tracks": [ { "wave": "triangle", "volume": 0.3, "step": 0.5,
//                   "notes": "C4 E4 G4:2 - C5" } ] }
// Waves: "sine", "square", "triangle", "saw", "noise". "length" (beats) fixes
// the length of a looping tune; without it the clip ends with its last note.
class Synth {
public:
    struct Voice {
        std::string wave = "sine";
        float start = 0.0f;
        float duration = 0.1f;
        float freq = 440.0f;
        float freqEnd = 0.0f;  // 0: no glide
        float volume = 0.5f;
        float attack = 0.005f;
        float release = 0.03f;
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;  // fraction of the frequency
    };

    explicit Synth(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    // Returns the samples of the recipe, or an empty list (with a log line
    // written by the caller) when the recipe holds no voice.
    std::vector<float> Render(const nlohmann::json& recipe) const;

    // Voices of a recipe, with tunes expanded into single notes.
    std::vector<Voice> Voices(const nlohmann::json& recipe, float* lengthSeconds) const;

    // Frequency of a note name such as "A4", "C#5" or "Bb3"; 0 when unreadable.
    static float NoteFrequency(const std::string& name);

    int SampleRate() const { return _sampleRate; }

private:
    void RenderVoice(const Voice& voice, std::vector<float>& out) const;

    int _sampleRate;
};

}  // namespace engine::audio
