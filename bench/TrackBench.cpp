// Laying and taking back track over 100,000 units of the real content, reported per piece laid:
// the cost of the laying loop, the selection pass and the activation hooks, with the frames that
// spread them out.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/app/Layers.h"
#include "game/track/Track.h"
#include "game/track/TrackPiece.h"

using namespace engine;

namespace {
struct TrackWorld {
    TrackWorld() : world(Options()) {
        Layers::RegisterProjectLayers(world.physics);
        track = world.Instantiate("Prefabs/Track")->GetComponent<Track>();
        track->tutorial = false;
        track->OnPieceLaid.Add([this](TrackPiece&, float) { ++laid; });
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.echoLog = false;
        o.dataDir = "/tmp/laneway-bench";
        return o;
    }
    World world;
    Track* track = nullptr;
    long laid = 0;
};
}  // namespace

// 100,000 units at 6 units a frame, a frame stepped for each move of the runner.
static void BM_LayAndCleanUpWithFrames(benchmark::State& state) {
    TrackWorld t;
    for (auto _ : state) {
        t.track->Restart();
        for (float z = 0; z < 100000; z += 6) {
            t.track->LayTrackPieces(z);
            t.world.Frame(1.f / 60);
        }
    }
    state.counters["pieces"] = benchmark::Counter(double(t.laid), benchmark::Counter::kAvgIterations);
    state.counters["per piece"] = benchmark::Counter(
        double(t.laid), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayAndCleanUpWithFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The laying loop alone: draws, section switches, placing and clean-up, without frames.
static void BM_LayingLoopOnly(benchmark::State& state) {
    TrackWorld t;
    for (auto _ : state) {
        t.track->Restart();
        for (float z = 0; z < 100000; z += 50) t.track->LayTrackPieces(z);
    }
    state.counters["per piece"] =
        benchmark::Counter(double(t.laid), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayingLoopOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
