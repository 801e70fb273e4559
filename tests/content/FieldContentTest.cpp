// Every authored field of every template and scene is one its component reads, of a type it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

class FieldContentTest : public WorldFixture {};

// Builds each scene and template and searches the log for the message text that reports a bad
// field. It depends on that wording: if the message changes, the search text here must change with
// it.
TEST_F(FieldContentTest, EveryAuthoredFieldIsReadAndOfTheRightType) {
    const fs::path root = world().resources.root();
    int built = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions off, a file that does not parse gives a discarded value, which is no
        // object and is skipped.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) continue;
        const std::string resource =
            entry.path().lexically_relative(root).replace_extension().generic_string();
        world().log.Clear();
        if (j.contains("objects")) {
            // Scenes are loaded by bare file name, templates by their path below the root without
            // the extension.
            world().LoadSceneNow(entry.path().stem().string());
        } else if (j.contains("components") || j.contains("children")) {
            if (engine::GameObject* g = world().Instantiate(resource)) world().DestroyImmediate(*g);
        } else {
            continue;
        }
        ++built;
        for (const auto& e : world().log.Entries())
            EXPECT_EQ(e.message.find(", field \""), std::string::npos) << resource << ": " << e.message;
    }
    // Guards against passing because the root was empty or wrong.
    EXPECT_GT(built, 10);
}
