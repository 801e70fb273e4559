// Heap allocations per frame while a slide-in notice or a message-line text moves on the scene's
// real panels (a counting allocator): the frames between showing one and showing the next.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/support/BenchWorld.h"
#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/data/Characters.h"
#include "game/text/Strings.h"
#include "game/ui/UISliderInController.h"

namespace {

// Arg 0: a mission notice; arg 1: a line on the message line.
void BM_SlideInFrameAllocations(benchmark::State& state) {
    const bool message = state.range(0) != 0;
    engine::World world(bench::QuietWorldOptions("/tmp/laneway-bench-slidein"));
    engine::Headless headless(world);
    Strings::Instance().SetLanguage("english");
    Characters::Instance().LoadFile();
    world.Instantiate("Prefabs/SlideIns/SlideIns", nullptr);
    headless.Run(3);
    UISliderInController* slider = UISliderInController::Instance();
    // Each notice lasts 4 s and each message 2.7 s at 60 frames a second; the first of each is a warm-up.
    const int period = message ? 162 : 240;
    long long frames = 0, allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame % period == 0) {
            state.PauseTiming();
            if (message)
                slider->QueueMessage("Swipe up to jump");
            else
                slider->QueueSlideIn(SlideIn(SlideInType::Task, "Jump over 10 barriers"));
            state.ResumeTiming();
        }
        const long long before = g_allocations.load();
        headless.Run(1);
        if (frame >= period) {
            allocations += g_allocations.load() - before;
            ++frames;
        }
        ++frame;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
}
BENCHMARK(BM_SlideInFrameAllocations)->Arg(0)->Arg(1)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
