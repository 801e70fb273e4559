#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

// A mono 16-bit PCM recording: the back end appends what the mixer produced
// and writes the RIFF file once at exit, so a capture costs no disk work while
// the game runs.
class WavFile {
public:
    explicit WavFile(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    void Append(const int16_t* samples, size_t count) {
        _samples.insert(_samples.end(), samples, samples + count);
    }
    const std::vector<int16_t>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }

    // Returns false when the file cannot be written.
    bool Save(const std::string& path) const;
    // Reads a file written by Save (mono or stereo 16-bit PCM; stereo is
    // averaged); returns false on anything else.
    static bool Load(const std::string& path, WavFile& out);

private:
    int _sampleRate;
    std::vector<int16_t> _samples;
};

}  // namespace engine::audio
