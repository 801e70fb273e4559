// Laying and taking back track over 100,000 units of the real content, reported per piece laid:
// the cost of the laying loop, the selection pass and the activation hooks, with the frames that
// spread them out. Also the building of every track piece, which the game does before the first run,
// read from the asset cache (argument 1) or from the JSON text (0).
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/storage/AssetCache.h"
#include "engine/storage/Resources.h"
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

// A fresh world building the track template with every piece, as before the first run.
static void BM_BuildAllTrackPieces(benchmark::State& state) {
    for (auto _ : state) {
        auto world = std::make_unique<World>(TrackWorld::Options());
        if (state.range(0) == 0) world->resources.UseCache("");
        Layers::RegisterProjectLayers(world->physics);
        benchmark::DoNotOptimize(world->Instantiate("Prefabs/Track"));
        state.PauseTiming();  // the world's teardown is not part of it
        state.counters["from_cache"] = world->resources.cache() && world->resources.cache()->hits() > 0;
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAllTrackPieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Only the reading of the track template and every piece template it names, into JSON values.
static void BM_ReadTrackTemplates(benchmark::State& state) {
    for (auto _ : state) {
        auto resources = std::make_unique<Resources>();
        resources->SetRoot(Resources::DefaultRoot());
        if (state.range(0) == 0) resources->UseCache("");
        const nlohmann::json* track = resources->LoadJson("Prefabs/Track");
        if (!track) return state.SkipWithError("no track template");
        for (const nlohmann::json& child : (*track)["children"])
            if (child.contains("template"))
                benchmark::DoNotOptimize(resources->LoadJson(child["template"].get<std::string>()));
        state.PauseTiming();
        resources.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadTrackTemplates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
