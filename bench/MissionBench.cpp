// The cost of the mission reports the run makes all the time: the score every frame and a coin per
// coin collected, against three open missions that count them, with heap allocations per report
// (a counting allocator). No report allocates unless it completes a mission.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/BenchWorld.h"
#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/data/TasksData.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/text/Strings.h"

namespace {

// Arg 0: one score report a frame; arg 1: a score and a coin report, as on a frame that collects a coin.
void BM_MissionReports(benchmark::State& state) {
    const bool coin = state.range(0) != 0;
    engine::World world(bench::QuietWorldOptions("/tmp/laneway-bench-missions"));
    engine::Headless headless(world);
    Strings::Instance().SetLanguage("english");
    TasksData& data = TasksData::Instance();
    data.EnsureLoaded();
    // Goals out of reach, so the measured reports never complete a mission.
    data.singleuseTasks.at(0) = {
        {TaskType::Score, 1 << 30}, {TaskType::EarnCoinSingleRun, 1 << 30}, {TaskType::EarnCoin, 1 << 30}};
    world.ResetService<TasksManager>();
    PlayerInfo::Instance().InitCurrentTaskSet(-1, 0, true);
    PlayerInfo::Instance().InitCurrentTaskSet(0, TasksData::kTasksPerSet, true);
    TasksManager& tasks = TasksManager::Instance();
    tasks.SetInRun(true);
    tasks.PlayerDidThis(TaskTarget::Score, 1);  // warm-up: the current missions are read once
    long long reports = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        tasks.PlayerDidThis(TaskTarget::Score, 37);
        if (coin) tasks.PlayerDidThis(TaskTarget::EarnCoin, 1);
        ++reports;
    }
    state.counters["allocs_per_frame"] =
        reports ? double(g_allocations.load() - before) / double(reports) : 0;
}
BENCHMARK(BM_MissionReports)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
