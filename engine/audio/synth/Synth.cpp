/*
 * Turns a parsed JSON recipe into mono samples in two stages. Voices flattens explicit voices and
 * note tracks into one list and works out the clip's length; Render then sizes the buffer from
 * that length and has RenderVoice add each voice into it. Unreadable fields fall back to defaults,
 * and text that is no note gets frequency 0, which a track plays as a rest. Voices are summed
 * unclipped, so the recipe's gain and the clamp to -1..1 come last.
 */
#include "engine/audio/synth/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

namespace engine::audio {

namespace {

// A value of the wrong type counts as missing, so "freq": "high" keeps the fallback instead of
// throwing.
float Number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

Synth::Voice ReadVoice(const nlohmann::json& j, const Synth::Voice& base) {
    Synth::Voice v = base;
    v.wave = Text(j, "wave", v.wave);
    v.start = Number(j, "start", v.start);
    v.duration = Number(j, "duration", v.duration);
    v.freq = Number(j, "freq", v.freq);
    // A note name wins over "freq", which is why it is read after it.
    if (auto it = j.find("note"); it != j.end() && it->is_string()) {
        v.freq = Synth::NoteFrequency(it->get<std::string>());
    }
    v.freqEnd = Number(j, "freqEnd", v.freqEnd);
    v.volume = Number(j, "volume", v.volume);
    v.attack = Number(j, "attack", v.attack);
    v.release = Number(j, "release", v.release);
    v.vibratoRate = Number(j, "vibratoRate", v.vibratoRate);
    v.vibratoDepth = Number(j, "vibratoDepth", v.vibratoDepth);
    return v;
}

// One oscillator step for a phase in [0, 1).
float Wave(const std::string& wave, double phase, uint32_t& noise) {
    if (wave == "square") return phase < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 to 1 in the first half and falls back in the second: phase 0.25 gives 0, 0.5
    // gives 1, 0.75 gives 0.
    if (wave == "triangle") return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    if (wave == "saw") return static_cast<float>(2.0 * phase - 1.0);
    if (wave == "noise") {
        // Unsigned overflow wraps, as the generator needs. The top 24 bits divided by 2^23 span 0
        // to just under 2, so the result lies in [-1, 1); phase plays no part.
        noise = noise * 1664525u + 1013904223u;
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
}

}  // namespace

float Synth::NoteFrequency(const std::string& name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0.0f;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return 0.0f;
    const bool negative = name[i] == '-';
    if (negative) ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0.0f;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // "A4" gives 5 * 12 + 9 = 69, hence 440 Hz. A flat may go below its octave: "Cb4" gives 60 - 1
    // = 59, the same as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<Synth::Voice> Synth::Voices(const nlohmann::json& recipe, float* lengthSeconds) const {
    std::vector<Voice> voices;
    float end = 0.0f;
    if (!recipe.is_object()) {
        if (lengthSeconds) *lengthSeconds = 0.0f;
        return voices;
    }
    if (auto it = recipe.find("voices"); it != recipe.end() && it->is_array()) {
        for (const auto& j : *it) {
            if (!j.is_object()) continue;
            voices.push_back(ReadVoice(j, Voice{}));
            end = std::max(end, voices.back().start + voices.back().duration + voices.back().release);
        }
    }
    const float bpm = Number(recipe, "bpm", 120.0f);
    const float beat = bpm > 0.0f ? 60.0f / bpm : 0.5f;
    if (auto it = recipe.find("tracks"); it != recipe.end() && it->is_array()) {
        for (const auto& track : *it) {
            if (!track.is_object()) continue;
            Voice base = ReadVoice(track, Voice{});
            const float step = Number(track, "step", 1.0f);
            const float gate = Number(track, "gate", 0.85f);
            std::istringstream notes(Text(track, "notes", ""));
            std::string token;
            float at = base.start;
            while (notes >> token) {
                float beats = step;
                if (auto colon = token.find(':'); colon != std::string::npos) {
                    // "G4:2" lasts 2 beats whatever the track's step is; at 120 bpm that is 1
                    // second.
                    beats = std::strtof(token.c_str() + colon + 1, nullptr);
                    token.resize(colon);
                }
                const float seconds = beats * beat;
                const float freq = NoteFrequency(token);
                if (freq > 0.0f) {
                    Voice v = base;
                    v.start = at;
                    v.freq = freq;
                    // A glide target set on the track would bend every note towards the same
                    // pitch.
                    v.freqEnd = 0.0f;
                    // The release is taken out of the gated time: 0.25 s at gate 0.85 with release
                    // 0.03 holds for 0.1825 s, so the tail ends before the next note. A very short
                    // note keeps only its release.
                    v.duration = std::max(0.0f, seconds * gate - v.release);
                    voices.push_back(v);
                }
                // Rests advance the time too, so later notes stay on the beat.
                at += seconds;
            }
            end = std::max(end, at);
        }
    }
    if (auto it = recipe.find("length"); it != recipe.end() && it->is_number()) {
        // Replaces the computed end, even when voices run past it; RenderVoice cuts them at the
        // buffer's end. 16 beats at 120 bpm make 8 seconds.
        end = it->get<float>() * beat;
    }
    if (lengthSeconds) *lengthSeconds = end;
    return voices;
}

void Synth::RenderVoice(const Voice& v, std::vector<float>& out) const {
    const double rate = _sampleRate;
    const auto first = static_cast<int64_t>(std::llround(v.start * rate));
    const double total = v.duration + v.release;
    const auto count = static_cast<int64_t>(total * rate);
    // Seeded from the start sample, so a recipe renders the same every time while noise bursts
    // starting at different samples differ.
    uint32_t noise = 0x9e3779b9u ^ static_cast<uint32_t>(first);
    double phase = 0.0;
    for (int64_t n = 0; n < count; ++n) {
        const int64_t at = first + n;
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(out.size())) break;
        const double t = n / rate;
        const double along = v.duration > 0.0f ? std::min(1.0, t / v.duration) : 1.0;
        double freq = v.freq;
        // Glides by equal ratios, not equal steps: 880 to 1320 passes about 1078 halfway. The
        // position stops at 1, so the release stays on the end pitch.
        if (v.freqEnd > 0.0f && v.freq > 0.0f) freq = v.freq * std::pow(v.freqEnd / v.freq, along);
        if (v.vibratoRate > 0.0f)
            freq *= 1.0 + v.vibratoDepth * std::sin(2.0 * std::numbers::pi * v.vibratoRate * t);
        float envelope = 1.0f;
        if (v.attack > 0.0f && t < v.attack) envelope = static_cast<float>(t / v.attack);
        if (t > v.duration) {
            envelope *= v.release > 0.0f
                            ? std::max(0.0f, 1.0f - static_cast<float>((t - v.duration) / v.release))
                            : 0.0f;
        }
        out[static_cast<size_t>(at)] += v.volume * envelope * Wave(v.wave, phase, noise);
        // The phase is accumulated, not computed from t, so a changing frequency causes no jump in
        // the waveform; the wrap keeps it in the range Wave expects.
        phase += freq / rate;
        phase -= std::floor(phase);
    }
}

std::vector<float> Synth::Render(const nlohmann::json& recipe) const {
    float length = 0.0f;
    const std::vector<Voice> voices = Voices(recipe, &length);
    if (voices.empty() || length <= 0.0f) return {};
    std::vector<float> out(static_cast<size_t>(std::ceil(length * _sampleRate)), 0.0f);
    for (const Voice& v : voices) RenderVoice(v, out);
    const float gain = recipe.is_object() ? Number(recipe, "volume", 1.0f) : 1.0f;
    for (float& s : out) s = std::clamp(s * gain, -1.0f, 1.0f);
    return out;
}

}  // namespace engine::audio
