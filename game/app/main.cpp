// The `laneway` program: builds the world, runs the boot scene (start-up, then the loading screen
// brings in the game scene) and plays it in a window, or headless for a given number of frames.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/app/ContentCheck.h"
#include "game/app/Trace.h"
#include "game/bot/AutoplaySession.h"
#include "game/data/CharacterThemes.h"
#include "game/data/Characters.h"
#include "game/pickups/CharacterAttachmentGrant.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"

#ifdef LANEWAY_HAS_WINDOW
#include "engine/backend/WindowModule.h"
#include "engine/backend/sdl/WindowOptions.h"
#elif defined(LANEWAY_WEB)
#include "engine/backend/web/RunInBrowser.h"
#endif

namespace {

constexpr std::uint64_t kDefaultHeadlessFrames = 600;

// maxFrames 0: until the game quits.
int RunHeadless(engine::World& world, std::uint64_t maxFrames, std::vector<engine::ScriptedInput> keys) {
    engine::Headless headless(world);
    headless.Play(std::move(keys));
    for (std::uint64_t i = 0; (maxFrames == 0 || i < maxFrames) && !world.quitRequested; ++i) headless.Step();
    return 0;
}

// Debug: makes "NAME" or "NAME:OUTFIT" the profile's character and outfit and dresses the runner in
// it. An unknown name or an outfit the character lacks is refused with the names there are.
bool ChooseCharacter(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    int outfit = 0;
    if (colon != std::string::npos) {
        const std::string number = text.substr(colon + 1);
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), outfit);
        if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) outfit = -1;
    }
    const auto type = Characters::ParseCharacterType(name);
    const Characters::Model* row = type ? Characters::Instance().Find(*type) : nullptr;
    if (!row) {
        std::fprintf(stderr, "laneway: unknown character %s (", name.c_str());
        for (Characters::CharacterType t : Characters::Instance().characterOrder)
            std::fprintf(stderr, " %s", std::string(Characters::ToString(t)).c_str());
        std::fprintf(stderr, " )\n");
        return false;
    }
    if (outfit < 0 || (outfit > 0 && !CharacterThemes::Instance().GetThemeForCharacter(*type, outfit))) {
        std::fprintf(stderr, "laneway: %s has no outfit %s\n", name.c_str(), text.substr(colon + 1).c_str());
        return false;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetCurrentCharacter(int(*type));
    profile.SetCurrentThemeIndex(outfit);
    if (Game* game = Game::Instance()) game->DressCharacter(row->modelName, outfit);
    return true;
}

// Whether the program frees every object before it ends: asked for with --full-teardown, and always
// so under a sanitizer, whose leak check must see every object go, and in the browser build.
bool FullTeardown(const CommandLine& options) {
#if defined(__SANITIZE_ADDRESS__) || defined(LANEWAY_FULL_TEARDOWN) || defined(LANEWAY_WEB)
    (void)options;
    return true;
#else
    return options.fullTeardown;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

#ifdef LANEWAY_HAS_WINDOW
    engine::sdl::WindowOptions windowOptions;
    std::string windowError;
    if (!windowOptions.Parse(args, &windowError)) {
        std::fprintf(stderr, "laneway: %s\n%s", windowError.c_str(), CommandLine::Usage());
        return 2;
    }
#endif
    const CommandLine options = CommandLine::Parse(args);
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!options.errors.empty()) {
        for (const std::string& e : options.errors) std::fprintf(stderr, "laneway: %s\n", e.c_str());
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    }

    engine::WorldOptions worldOptions;
    worldOptions.dataDir = options.dataDir;
    worldOptions.seed = options.seed ? *options.seed : std::random_device{}();
    engine::World world(worldOptions);
    engine::audio::SoundLibrary::StartRenderingAhead(world);  // the music is ready by the first menu frame
    if (!Boot(world, options)) {
        std::fprintf(stderr, "laneway: start-up failed (see the log above)\n");
        return 1;
    }
    for (const std::string& kind : options.grants) {
        if (CharacterAttachmentGrant::Request(kind)) continue;
        std::fprintf(stderr, "laneway: unknown power-up %s (", kind.c_str());
        for (const std::string& k : CharacterAttachmentGrant::Kinds()) std::fprintf(stderr, " %s", k.c_str());
        std::fprintf(stderr, " )\n");
        return 2;
    }

    if (!options.character.empty() && !ChooseCharacter(options.character)) return 2;

    int code = 0;
    if (options.autoplay) {
        // The bot plays N runs headless and prints a line per run, then a summary.
        AutoplayOptions play;
        play.runs = *options.autoplay == 0 ? std::numeric_limits<int>::max() : int(*options.autoplay);
        play.seed = worldOptions.seed;
        play.maxSeconds = options.maxSeconds.value_or(0.f);
        code = RunAutoplay(world, play);
    } else if (options.headless) {
        code = RunHeadless(world, options.maxFrames.value_or(kDefaultHeadlessFrames), options.keys);
    } else {
#ifdef LANEWAY_HAS_WINDOW
        if (options.maxFrames) windowOptions.frames = int(*options.maxFrames);  // at most kMaxFrames
        windowOptions.keys = options.keys;
        windowOptions.renderScale = options.renderScale;
        // The window back end is loaded only now, so the headless modes never map SDL2's libraries.
        std::string moduleError;
        if (const engine::RunWindowedEntry runWindowed = engine::LoadWindowModule(&moduleError)) {
            code = runWindowed(world, windowOptions);
        } else {
            std::fprintf(stderr, "laneway: %s\n", moduleError.c_str());
            code = 1;
        }
#elif defined(LANEWAY_WEB)
        if (engine::web::InBrowser()) {
            // In a page this plays until the page goes away: the code below runs only on a failed start.
            engine::web::BrowserOptions browserOptions;
            browserOptions.renderScale = options.renderScale;
            code = engine::web::RunInBrowser(world, browserOptions);
        } else {
            std::fprintf(stderr, "laneway: no page to play in (node); running headless\n");
            code = RunHeadless(world, options.maxFrames.value_or(kDefaultHeadlessFrames), options.keys);
        }
#else
        std::fprintf(stderr, "laneway: this build has no window back end; running headless\n");
        code = RunHeadless(world, options.maxFrames.value_or(kDefaultHeadlessFrames), options.keys);
#endif
    }
    if (ContentCheck::FailedLater()) {
        std::fprintf(stderr, "laneway: the track cannot be played (see the log above)\n");
        code = 1;
    }
    world.SendApplicationQuit();  // the profile is saved here
    Trace::Write("quit", {{"frames", world.clock.frameCount}});
    Trace::Instance().Close();
    if (!FullTeardown(options)) {
        // Everything worth keeping is on disk: freeing the scene object by object would take longer
        // than loading it did, and the system takes the memory back at once.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
