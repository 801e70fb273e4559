// The game's own figures: the cost of one frame of steady running (full track, coins, the guard, the
// bot's power-ups), heap allocations per frame in steady running (a counting allocator), and start-up
// to the first menu frame with every table, the profile and the scene loaded.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/Autopilot.h"
#include "game/run/Game.h"

namespace {

std::unique_ptr<engine::World> NewWorld(const std::string& dir) {
    std::filesystem::remove_all(dir);
    engine::WorldOptions o;
    o.dataDir = dir;
    o.echoLog = false;
    o.seed = 1;
    auto w = std::make_unique<engine::World>(o);
    w->clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000));
    return w;
}

// A world in a run the bot is playing, some seconds in.
struct Running {
    std::unique_ptr<engine::World> world = NewWorld("/tmp/laneway-bench-run");
    engine::Headless input{*world};
    Autopilot bot{*world, input};
    Running() {
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        Boot(*world, options);
        input.beforeFrame = [this] { bot.Think(); };
        for (int i = 0; i < 60 * 20; ++i) input.Step();  // into the run, track and coins laid
    }
};

void BM_SteadyRunningFrame(benchmark::State& state) {
    Running run;
    for (auto _ : state) run.input.Step();
    Game* game = Game::Instance();
    state.counters["in_run"] = game && game->IsInGame.Value() ? 1 : 0;
}
BENCHMARK(BM_SteadyRunningFrame)->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerFrame(benchmark::State& state) {
    Running run;
    long long frames = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        run.input.Step();
        allocations += g_allocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMicrosecond);

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto world = NewWorld("/tmp/laneway-bench-start");
        CommandLine options;
        options.headless = true;
        benchmark::DoNotOptimize(Boot(*world, options));
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
