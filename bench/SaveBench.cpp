// The save file: one save (two copies, each through a temporary file, fsync, rename and a folder
// fsync) and one load of a 16 KB payload on the real data folder, the profile's own save on its
// locked folder with the heap allocations it makes once warm, and the fuzz target's executions per
// second. The folder lies beside the game's own data folder (same file system, so fsync costs
// what it costs the game), or in $LANEWAY_BENCH_DIR; it is removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "SaveFileFuzzBody.h"
#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "game/profile/FileUtil.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveSecret.h"

namespace {

std::string BenchFolder() {
    const char* dir = std::getenv("LANEWAY_BENCH_DIR");
    const std::string base = dir && *dir ? std::string(dir) : engine::DataFolder::DefaultRoot() + "-bench";
    return base + "/save-" + std::to_string(::getpid());
}

struct SaveWorld {
    SaveWorld() : folder(BenchFolder()), world(Options(folder)), payload(16384) {
        std::mt19937 rng(1);
        for (auto& b : payload) b = std::uint8_t(rng());
    }
    ~SaveWorld() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static engine::WorldOptions Options(const std::string& folder) {
        engine::WorldOptions o;
        o.echoLog = false;
        o.dataDir = folder;
        return o;
    }
    std::string folder;
    engine::World world;
    std::vector<std::uint8_t> payload;
    const std::string secret = SaveSecret::Get();
};

}  // namespace

static void BM_Save16KB(benchmark::State& state) {
    SaveWorld w;
    for (auto _ : state) FileUtil::Save(w.world.files(), "/playerdata", w.payload, w.secret);
    state.SetBytesProcessed(state.iterations() * std::int64_t(w.payload.size()));
}
BENCHMARK(BM_Save16KB)->Unit(benchmark::kMillisecond);

static void BM_Load16KB(benchmark::State& state) {
    SaveWorld w;
    for (int i = 0; i < 3; ++i) FileUtil::Save(w.world.files(), "/playerdata", w.payload, w.secret);
    for (auto _ : state) benchmark::DoNotOptimize(FileUtil::Load(w.world.files(), "/playerdata", w.secret));
    state.SetBytesProcessed(state.iterations() * std::int64_t(w.payload.size()));
}
BENCHMARK(BM_Load16KB)->Unit(benchmark::kMillisecond);

// The profile's save as the game makes it mid-run (a mystery box's reward is saved at once): the data
// folder locked by this copy of the game, a played profile, one coin more each time.
// allocs_per_save counts operator new in the saves after the first; first_save_allocs the first one.
static void BM_WarmProfileSave(benchmark::State& state) {
    SaveWorld w;
    w.world.MakeCurrent();
    w.world.data.Lock();
    PlayerInfo& p = PlayerInfo::Instance();
    for (int i = 0; i < 6; ++i) {
        CelebrationReward r;
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
        r.rewardType = CelebrationRewardType::coins;
        r.amount = 100 * i;
        r.Uid = 1000 + i;
        p.AddPendingReward(r);
        p.stats().Increment(Stat(1 + i));
        p.MarkCharacterAsSeen(i);
    }
    p.AddCoins(1);
    const long long beforeFirst = g_allocations.load();
    p.SaveIfDirty();
    state.counters["first_save_allocs"] = double(g_allocations.load() - beforeFirst);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        p.AddCoins(1);
        p.SaveIfDirty();
    }
    state.counters["allocs_per_save"] = double(g_allocations.load() - before) / double(state.iterations());
    state.counters["saves_written"] = double(p.savesWritten());
}
BENCHMARK(BM_WarmProfileSave)->Unit(benchmark::kMillisecond)->Iterations(200);

// The fuzz target's body on random inputs of up to 1 KB, both roads (without the fuzzer's
// sanitizers, so this is the ceiling of what a fuzzing run can reach).
static void BM_FuzzExecutions(benchmark::State& state) {
    SaveWorld w;
    std::mt19937 rng(2);
    std::vector<std::vector<std::uint8_t>> inputs(256);
    for (auto& in : inputs) {
        in.resize(1 + rng() % 1024);
        for (auto& b : in) b = std::uint8_t("0,:;=-#True\\a1"[rng() % 14]);
        in[0] = std::uint8_t(rng());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& in = inputs[i++ % inputs.size()];
        SaveFileFuzzOne(in.data(), in.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FuzzExecutions);

BENCHMARK_MAIN();
