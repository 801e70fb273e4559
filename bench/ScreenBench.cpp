// Heap allocations and time per frame while a menu screen or popup is shown on the real scene (a
// counting allocator): the main menu, the settings over it, the pause screen over a run and the
// game-over screen with the player's runner; and in a run, with the in-run display up or off. The
// frames counted follow a warm-up of two seconds,
// so what is measured is the steady frame of a screen a player looks at, not its first showing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/support/BenchWorld.h"
#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/Autopilot.h"
#include "game/run/Game.h"
#include "game/ui/UIBaseScreen.h"
#include "game/ui/UIScreenController.h"

namespace {

// A world booted headless into the game scene on the ordinary track, with a fixed seed and clock.
struct Booted {
    explicit Booted(const std::string& dir) : world(Options(dir)), headless(world) {
        world.clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000));
    }
    void Boot() {
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        options.skipTutorial = true;
        ::Boot(world, options);
    }
    static engine::WorldOptions Options(const std::string& dir) {
        engine::WorldOptions o = bench::QuietWorldOptions(dir);
        o.seed = 1;
        return o;
    }
    engine::World world;
    engine::Headless headless;
};

// Counts the heap allocations of every measured frame.
void CountFrames(benchmark::State& state, engine::Headless& headless) {
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        headless.Run(1);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
}

// Arg 0: the main menu; 1: the settings popup over it; 2: the pause screen over a run; 3: the
// game-over screen.
void BM_ScreenFrameAllocations(benchmark::State& state) {
    const int which = int(state.range(0));
    Booted b("/tmp/laneway-bench-screens");
    engine::Headless& headless = b.headless;
    b.Boot();
    headless.Run(60);
    UIScreenController* ui = UIScreenController::Instance();
    while (ui && !ui->IsPopupQueueEmpty()) ui->ClosePopup();  // what the first visit queues
    if (which == 1) ui->QueuePopup("SettingsPopup");
    if (which == 2) {
        headless.TapKey(engine::Key::Return);  // play
        headless.Run(240);
        ui->PushScreen("PauseUI");
    }
    if (which == 3) ui->PushScreen("GameoverUI");
    headless.Run(120);
    while (which >= 2 && ui && !ui->IsPopupQueueEmpty()) ui->ClosePopup();  // the interstitial
    headless.Run(120);
    CountFrames(state, headless);
    state.SetLabel(
        ui ? (ui->GetCurrentPopupName().empty() ? std::string(ui->TopScreen()) : ui->GetCurrentPopupName())
           : "no screens");
}
BENCHMARK(BM_ScreenFrameAllocations)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same count in a run, with the in-run display up (arg 1) or switched off (arg 0): what the
// display itself costs. The bot keeps the run going; the frames follow ten seconds of running.
void BM_RunFrameAllocationsWithDisplay(benchmark::State& state) {
    const bool display = state.range(0) != 0;
    Booted b("/tmp/laneway-bench-screens-run");
    engine::Headless& headless = b.headless;
    Autopilot bot(b.world, headless);
    b.Boot();
    headless.beforeFrame = [&] { bot.Think(); };
    headless.Run(60 * 10);
    UIScreenController* ui = UIScreenController::Instance();
    UIBaseScreen* hud = ui ? ui->GetScreenFromCache("IngameUI") : nullptr;
    if (hud && !display) hud->gameObject().SetActive(false);
    headless.Run(2);
    CountFrames(state, headless);
    if (hud) hud->gameObject().SetActive(true);
    Game* game = Game::Instance();
    state.counters["in_run"] = game && game->IsInGame.Value() ? 1 : 0;
}
BENCHMARK(BM_RunFrameAllocationsWithDisplay)->Arg(0)->Arg(1)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
