// Damaged or wrongly typed content never crashes a loader: each case is one bad file, and the
// loader names the file (and the entry) in its message and goes on with what it can use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/World.h"
#include "game/track/TrackPiece.h"
#include "game/track/TrackPieceController.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// One case: the text is written to the path, loaded, and the outcome is compared with the last two
// fields.
struct BadFile {
    const char* what;
    const char* path;  // resource path, without ".json"
    const char* text;
    // For a path under "Scenes/" this is the result of LoadSceneNow, for other paths whether
    // Instantiate gave an object.
    bool loads;           // the scene or template is still built
    // Looked for anywhere in an entry, so the rest of the message can be reworded freely.
    const char* message;  // part of the logged message
};

// A scene fails as a whole only when it does not parse or its "objects" is no list. A bad entry or
// field inside the list costs just that part. A piece with a bad length is still instantiated, but
// has to be refused by the track.
const BadFile kCases[] = {
    {"objects is a number", "Scenes/Bad", R"({"objects": 5})", false,
     "\"Scenes/Bad\": \"objects\" is not a list"},
    {"objects are numbers", "Scenes/Bad", R"({"objects": [1, 2]})", true, "\"Scenes/Bad\": object 0 is not"},
    {"a name is a number", "Scenes/Bad", R"({"objects": [{"name": 5}, {"name": "ok"}]})", true,
     "\"Scenes/Bad\", object \"GameObject\": bad \"name\""},
    {"a position is a string", "Scenes/Bad", R"({"objects": [{"name": "a", "position": "up"}]})", true,
     "\"Scenes/Bad\", object \"a\": bad \"position\""},
    {"children is an object", "Scenes/Bad", R"({"objects": [{"name": "a", "children": {"b": 1}}]})", true,
     "object \"a\": bad \"children\""},
    {"a component without a type", "Scenes/Bad", R"({"objects": [{"name": "a", "components": [7, {}]}]})",
     true, "object \"a\": bad \"components\""},
    {"a layer out of range", "Scenes/Bad", R"({"objects": [{"name": "a", "layer": 99}]})", true,
     "object \"a\": bad \"layer\""},
    {"not JSON", "Scenes/Bad", R"({"objects": [)", false, "Malformed JSON in \"Scenes/Bad.json\""},
    {"a piece of length 0", "Tracks/Flat",
     R"({"name": "Flat", "components": [{"type": "TrackPiece", "zSize": 0}]})", true,
     "Track piece in \"Tracks/Flat\": zSize must be greater than 0"},
    {"a piece of negative length", "Tracks/Flat",
     R"({"name": "Flat", "components": [{"type": "TrackPiece", "zSize": -40}]})", true,
     "Track piece in \"Tracks/Flat\": zSize must be greater than 0"},
};

}  // namespace

class BadContentTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        root = fs::path(dataDir()) / "assets";
        world().resources.SetRoot(root.string());
    }
    void Write(const std::string& path, const std::string& text) {
        // The folders are made anew for each case, because the test deletes the whole root between
        // cases.
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a loader opens it.
        std::ofstream(root / (path + ".json")) << text;
    }
    bool Logged(const std::string& part) const {
        // The cast is there because world() cannot be called on a const fixture; the entries are
        // only read.
        for (const auto& e : const_cast<BadContentTest*>(this)->world().log.Entries())
            if (e.message.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path root;
};

TEST_F(BadContentTest, EveryLoaderNamesTheFileAndGoesOn) {
    for (const BadFile& c : kCases) {
        SCOPED_TRACE(c.what);
        RestartWorld();
        // The root belongs to the world's resources, so it is set again after the restart.
        world().resources.SetRoot(root.string());
        // Several cases share a path. Removing the root leaves the current case's file as the only
        // content.
        fs::remove_all(root);
        Write(c.path, c.text);
        const std::string path = c.path;
        bool built = false;
        if (path.rfind("Scenes/", 0) == 0) {
            // Drops the seven characters of "Scenes/", as LoadSceneNow takes the bare name:
            // "Scenes/Bad" is loaded as "Bad".
            built = world().LoadSceneNow(path.substr(7));
        } else {
            engine::GameObject* g = world().Instantiate(path);
            built = g != nullptr;
            // A null object gives a null piece, so a failed load skips these checks and is
            // reported by the comparison below.
            if (TrackPiece* piece = g ? g->GetComponent<TrackPiece>() : nullptr) {
                EXPECT_TRUE(piece->Refused());
                for (const auto& ref : TrackPieceController::TrackPieces())
                    EXPECT_NE(ref.get(), piece) << "in a pool";
            }
        }
        EXPECT_EQ(built, c.loads);
        EXPECT_TRUE(Logged(c.message)) << "no message with: " << c.message;
    }
}
