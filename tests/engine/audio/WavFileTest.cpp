// Recordings: what is saved reads back sample for sample; what is not a 16-bit PCM file is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer/WavFile.h"

using engine::audio::WavFile;

// The file is removed at the end only when no ASSERT stops the test early. Save overwrites
// whatever an earlier run left at the same path.
TEST(WavFile, SavedRecordingReadsBackExactly) {
    const std::string path = (std::filesystem::temp_directory_path() / "laneway-wav-roundtrip.wav").string();
    WavFile out(22050);
    // Zero, both signs and the two ends of the 16-bit range, so a lost sign or swapped bytes would
    // show.
    const int16_t samples[] = {0, 1, -1, 32767, -32768, 1234, -4321};
    out.Append(samples, 7);
    ASSERT_TRUE(out.Save(path));
    // A 44-byte header, then 7 samples of 2 bytes each, which makes 14.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 14u);
    WavFile in;
    ASSERT_TRUE(WavFile::Load(path, in));
    EXPECT_EQ(in.SampleRate(), 22050);
    EXPECT_EQ(in.Samples(), out.Samples());
    std::remove(path.c_str());
}

TEST(WavFile, RefusesWhatIsNotARecording) {
    const std::string path = (std::filesystem::temp_directory_path() / "laneway-wav-bad.wav").string();
    // Nothing at all, a bare tag, a data chunk that claims 65535 bytes with none following, and
    // plain text. The third needs its length of 20 given, or the string would end at its first
    // zero byte.
    for (const std::string& bytes :
         {std::string(""), std::string("RIFF"), std::string("RIFF\x10\0\0\0WAVEdata\xff\xff\0\0", 20),
          std::string(64, 'x')}) {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before Load opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        WavFile in;
        EXPECT_FALSE(WavFile::Load(path, in)) << bytes.size() << " bytes";
    }
    WavFile in;
    EXPECT_FALSE(WavFile::Load(path + ".missing", in));
    EXPECT_FALSE(WavFile().Save("/nonexistent-folder/x.wav"));
    std::remove(path.c_str());
}
