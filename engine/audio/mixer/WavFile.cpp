/*
 * Writes and reads 16-bit PCM WAV files through a byte buffer that holds the whole file. Save lays
 * down a fixed 44-byte header and then the samples; Load walks the chunks, takes the format from
 * one and the samples from a later one. The helpers build numbers byte by byte, low byte first, so
 * the host's byte order does not matter.
 */
#include "engine/audio/mixer/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::audio {

namespace {

void Put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Put16(std::vector<char>& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

uint32_t Get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, as shifting 128 or more by 24 would overflow an
    // int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool WavFile::Save(const std::string& path) const {
    const auto dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    std::vector<char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so three samples give 42.
    Put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, static_cast<uint32_t>(_sampleRate));
    Put32(b, static_cast<uint32_t>(_sampleRate * 2));
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataBytes);
    for (int16_t s : _samples) Put16(b, static_cast<uint16_t>(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

bool WavFile::Load(const std::string& path, WavFile& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0;
    int bits = 0;
    int rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = Get32(&b[at + 4]);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file has fails the load, which also keeps the
        // reads below in bounds.
        if (body + size > b.size()) return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get16(&b[body]) != 1) return false;
            channels = Get16(&b[body + 2]);
            rate = static_cast<int>(Get32(&b[body + 4]));
            bits = Get16(&b[body + 14]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // bits is still 0 if no format chunk came first, so such a file is refused here.
            if (bits != 16 || (channels != 1 && channels != 2)) return false;
            // First write to out: a failed load leaves the caller's recording as it was.
            out = WavFile(rate);
            // Rounds down, so a trailing partial frame is dropped: 7 bytes of mono give 3 frames.
            const size_t frames = size / (2u * static_cast<size_t>(channels));
            out._samples.reserve(frames);
            for (size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(Get16(&b[body + (i * channels + c) * 2]));
                out._samples.push_back(static_cast<int16_t>(sum / channels));
            }
            return true;
        }
        // Chunks start at even offsets, so one of 5 bytes is followed by a pad byte.
        at = body + size + (size & 1u);
    }
    return false;
}

}  // namespace engine::audio
