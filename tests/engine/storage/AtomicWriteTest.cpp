// Atomic file writes from several writers at once: each finishes, the file holds one writer's whole
// text, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

class AtomicWriteTest : public WorldFixture {};

TEST_F(AtomicWriteTest, WritersOfOneFileNeverShareATemporaryName) {
    // Made once before the threads start, so the writers compete only over the file itself.
    fs::create_directories(dataDir());
    const std::string path = dataDir() + "/settings.json";
    std::vector<std::thread> writers;
    // One counter for each writer, so no lock is needed. They are read only after every thread has
    // been joined.
    std::vector<int> failures(4, 0);
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            // Writer 0 writes only 'a', writer 1 only 'b' and so on, so a mix of two texts would
            // show as a second letter.
            const std::string text(4000, char('a' + w));
            for (int i = 0; i < 100; ++i)
                if (!engine::WriteFileAtomic(path, text.data(), text.size())) ++failures[w];
        });
    }
    for (auto& t : writers) t.join();
    for (int w = 0; w < 4; ++w) EXPECT_EQ(failures[w], 0) << "writer " << w;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Has to stop the test on a wrong size, since s[0] below needs a first character.
    ASSERT_EQ(s.size(), 4000u);
    EXPECT_EQ(s, std::string(4000, s[0])) << "one writer's text, whole";
    int files = 0;
    // Counts names that begin with "settings", so a temporary file named after the target would be
    // found too.
    for (const auto& e : fs::directory_iterator(dataDir()))
        files += e.path().filename().string().rfind("settings", 0) == 0;
    EXPECT_EQ(files, 1) << "temporary files left behind";
}
