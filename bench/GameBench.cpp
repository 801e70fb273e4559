// The game's own figures: the cost of one frame of steady running (full track, coins, the guard, the
// bot's power-ups), heap allocations per frame in steady running (a counting allocator), and start-up
// to the first menu frame with every table, the profile and the scene loaded, in the process and as
// the whole program from exec to exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/support/BenchWorld.h"
#include "bench/support/CountingNew.h"
#include "engine/audio/synth/SoundLibrary.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/Autopilot.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Game.h"

namespace {

std::unique_ptr<engine::World> NewWorld(const std::string& dir) {
    engine::WorldOptions o = bench::QuietWorldOptions(dir);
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
        engine::audio::SoundLibrary::StartRenderingAhead(*world);  // as the program starts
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
BENCHMARK(BM_SteadyRunningFrame)->Unit(benchmark::kMicrosecond)->Iterations(36000);

// A frame's allocations are those of the thread that runs it (a worker's are reported apart).
// Steady running is a frame that starts and ends inside a run, the runner alive; the frames of a game
// over, the screens after it and the start of the next run are counted apart (allocs_per_frame_all
// covers every frame). Steady frames that wrote the profile are also counted apart
// (allocs_per_frame_not_saving leaves them out), so that what a save costs shows on its own. A fixed
// count of frames keeps the figures the same from one run of the bench to the next. With
// LANEWAY_ALLOC_TRACE=N in the environment, the N call stacks that allocated most often in steady
// frames are printed to stderr (a build with -g names their lines).
bool InSteadyRun() {
    const Game* game = Game::Instance();
    return game && game->IsInGame.Value() && !game->isDead;
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    Running run;
    const char* trace = std::getenv("LANEWAY_ALLOC_TRACE");
    long long frames = 0, allocations = 0, steadyFrames = 0, steadyAllocations = 0;
    long long savingFrames = 0, savingAllocations = 0, otherThreads = 0;
    for (auto _ : state) {
        const bool steady = InSteadyRun();
        const std::uint64_t saves = PlayerInfo::Instance().savesWritten();
        if (trace) bench::TraceAllocations(steady);
        const long long before = bench::ThreadAllocations(), beforeAll = g_allocations.load();
        run.input.Step();
        const long long made = bench::ThreadAllocations() - before;
        const long long elsewhere = g_allocations.load() - beforeAll - made;
        allocations += made;
        ++frames;
        const bool counted = steady && InSteadyRun();
        if (trace) bench::EndFrameTrace(counted);
        if (counted) {
            steadyAllocations += made;
            otherThreads += elsewhere;
            ++steadyFrames;
            if (PlayerInfo::Instance().savesWritten() != saves) {
                savingAllocations += made;
                ++savingFrames;
            }
        }
    }
    if (trace) {
        bench::TraceAllocations(false);
        bench::PrintAllocationTraces(std::atoi(trace));
    }
    state.counters["allocs_per_frame"] = steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0;
    state.counters["steady_frames"] = double(steadyFrames);
    // Steady frames that wrote the profile to disk (a mystery box's reward is saved at once), apart.
    state.counters["saving_frames"] = double(savingFrames);
    state.counters["allocs_per_frame_not_saving"] =
        steadyFrames > savingFrames
            ? double(steadyAllocations - savingAllocations) / double(steadyFrames - savingFrames)
            : 0;
    state.counters["allocs_per_frame_all"] = frames ? double(allocations) / double(frames) : 0;
    // What other threads allocated meanwhile (the sound clips rendered ahead at start), in all.
    state.counters["allocs_other_threads"] = double(otherThreads);
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMicrosecond)->Iterations(36000);

// Start-up as the program does it: sound clips rendered ahead on a worker, then the boot scene, the
// tables, the profile and the game scene, up to the first menu frame.
void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto world = NewWorld("/tmp/laneway-bench-start");
        engine::audio::SoundLibrary::StartRenderingAhead(*world);
        CommandLine options;
        options.headless = true;
        benchmark::DoNotOptimize(Boot(*world, options));
        state.PauseTiming();  // the world's teardown is not part of the start
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole program, as a player starts it: `laneway --headless --max-frames 1` from exec to exit
// (loading the program, start-up, one menu frame, saving and ending). Wall time per start, and the
// CPU time of the process (all its threads) as cpu_ms.
void BM_WholeProcessStart(benchmark::State& state) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "laneway";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the laneway program is not built beside the bench");
        return;
    }
    const std::string path = program.string();
    const std::string dir = "/tmp/laneway-bench-process";
    std::filesystem::remove_all(dir);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(path.c_str(), path.c_str(), "--headless", "--max-frames", "1", "--seed", "1", "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("laneway --headless --max-frames 1 failed");
            return;
        }
        cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeProcessStart)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
