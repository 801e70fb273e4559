// The program opens its window through the window module beside it, and only then: without the
// module the windowed start stops with one line naming the file, and the headless modes never need it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/WindowModule.h"
#include "engine/backend/sdl/RunWindowed.h"
#include "engine/render/gl/Screenshot.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// The program as built, beside this test program.
fs::path BuiltProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "laneway"; }

struct Outcome {
    int code = -1;  // the exit code; -1 when the program did not exit by itself (a crash)
    std::string errors;
};

Outcome RunProgram(const fs::path& program, const std::string& args, const fs::path& folder) {
    const fs::path errors = folder / "stderr.txt";
    const std::string command =
        "'" + program.string() + "' " + args + " > /dev/null 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    Outcome out;
    if (status != -1 && WIFEXITED(status)) out.code = WEXITSTATUS(status);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    out.errors = text.str();
    return out;
}

int YellowPixels(const engine::gl::Image& image, int x0, int y0, int x1, int y1) {
    int yellow = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = image.At(x, y);
            if (p.r > 200 && p.g > 140 && p.b < 90) ++yellow;
        }
    return yellow;
}

class WindowModuleTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        fs::create_directories(dataDir());
    }
    std::string DataArg() const { return "--data-dir '" + dataDir() + "/profile'"; }
};

}  // namespace

TEST_F(WindowModuleTest, TheProgramItselfNeedsNeitherSdlNorGl) {
    // The dynamic loader lists what the program maps at start (as ldd does) without running it.
    const fs::path listed = fs::path(dataDir()) / "libraries.txt";
    const std::string command =
        "LD_TRACE_LOADED_OBJECTS=1 '" + BuiltProgram().string() + "' > '" + listed.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(listed);
    std::stringstream text;
    text << in.rdbuf();
    const std::string libraries = text.str();
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* name : {"libSDL2", "libepoxy", "libGL", "libX11", "libpulse"})
        EXPECT_EQ(libraries.find(name), std::string::npos) << name << " in\n" << libraries;
}

TEST_F(WindowModuleTest, TheProgramDrawsItsMenuThroughTheModule) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!engine::sdl::CanOpenWindow()) GTEST_SKIP() << "no display to open a window on";
    ASSERT_TRUE(fs::exists(BuiltProgram().parent_path() / engine::kWindowModuleName));
    const fs::path shot = fs::path(dataDir()) / "menu.png";
    const Outcome out =
        RunProgram(BuiltProgram(),
                   "--frames 3 --size 640x360 --screenshot '" + shot.string() + "' " + DataArg(), dataDir());
    ASSERT_EQ(out.code, 0) << out.errors;
    engine::gl::Image image;
    ASSERT_TRUE(engine::gl::ReadPng(shot.string(), image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);
    // The game's own menu, built by the program and drawn by the module: its yellow PLAY button.
    EXPECT_GT(YellowPixels(image, 240, 280, 400, 345), 2000);
}

TEST_F(WindowModuleTest, WithoutAUsableModuleOnlyTheWindowedStartStopsAndSaysWhy) {
    // The program alone in a folder: the module it looks for is beside it, not beside the build.
    const fs::path alone = fs::path(dataDir()) / "alone";
    fs::create_directories(alone);
    const fs::path program = alone / "laneway";
    fs::copy_file(BuiltProgram(), program);
    const std::string module = (alone / engine::kWindowModuleName).string();

    struct Case {
        const char* what;
        const char* args;
        const char* moduleText;  // null: no module file
        int code;
        const char* reason;  // null: the module is not mentioned at all
    };
    // clang-format off
    const Case cases[] = {
        {"missing module",    "--frames 2",                   nullptr,        1, "cannot open shared object file"},
        {"damaged module",    "--frames 2",                   "not a module", 1, ""},
        {"headless",          "--headless --max-frames 1",    nullptr,        0, nullptr},
        {"autoplay",          "--autoplay 1 --max-seconds 1", nullptr,        0, nullptr},
        {"help",              "--help",                       nullptr,        0, nullptr},
        {"bad window option", "--frames 0",                   nullptr,        2, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(module);
        if (c.moduleText) std::ofstream(module) << c.moduleText;
        const Outcome out = RunProgram(program, std::string(c.args) + " " + DataArg(), dataDir());
        EXPECT_EQ(out.code, c.code) << out.errors;
        if (!c.reason) {
            EXPECT_EQ(out.errors.find("window back end"), std::string::npos) << out.errors;
            continue;
        }
        // One line that names the file and the loader's reason.
        const std::string line = "laneway: cannot load the window back end " + module + ": ";
        const auto at = out.errors.find(line);
        ASSERT_NE(at, std::string::npos) << out.errors;
        EXPECT_TRUE(at == 0 || out.errors[at - 1] == '\n') << out.errors;
        const std::string rest = out.errors.substr(at + line.size());
        EXPECT_EQ(rest.find('\n'), rest.size() - 1) << out.errors;
        EXPECT_NE(rest.find(c.reason), std::string::npos) << out.errors;
    }
}
