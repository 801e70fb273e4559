// The profile's save file: building the payload and writing its two copies, and reading the newest
// copy back into the profile, for a full profile (every list and map filled as a long-time player's
// would be). Goal: 2 ms or less for each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "game/profile/PlayerInfo.h"

namespace {

// Fills one large profile through PlayerInfo's own calls and times saving and loading it in
// separate folders. The save case keeps the filled world alive and rewrites the same profile each
// pass. The load case saves once, lets that world end, then rebuilds the PlayerInfo service in a
// second world over the same folder.
std::unique_ptr<engine::World> FullProfileWorld(const std::string& dir) {
    // Starts from an empty folder, so coins and rewards from an earlier run cannot add to this
    // profile.
    std::filesystem::remove_all(dir);
    engine::WorldOptions options;
    options.dataDir = dir;
    options.echoLog = false;
    auto world = std::make_unique<engine::World>(options);
    PlayerInfo& p = PlayerInfo::Instance();
    p.AddCoins(987654);
    p.InitCurrentTaskSet(12, 3, true);
    for (int c = 0; c < 13; ++c) {
        p.CollectSymbol(c, 40);
        p.MarkCharacterAsSeen(c);
        for (int t = 1; t <= 3; ++t) {
            p.UnlockTheme(c, t);
            p.ThemeSeen(c, t);
        }
        p.SetLastSelectedTheme(c, 2);
    }
    for (int h = 1; h <= 13; ++h) {
        p.UnlockHelmet(Helmets::HelmType(h));
        p.MarkHelmetAsSeen(Helmets::HelmType(h));
    }
    for (int i = 0; i < 40; ++i) {
        CelebrationReward r;
        r.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
        r.rewardType = CelebrationRewardType::coins;
        r.amount = 500 + i;
        r.Uid = 638'000'000'000'000'000 + i;
        p.AddPendingReward(r);
        // Forty distinct orders share four pack names: order 5 is for coins-pack-1.
        p.AddTransactionToHistory("order-" + std::to_string(i), "coins-pack-" + std::to_string(i % 4));
    }
    for (int i = 0; i < 41; ++i) p.SetAchievementProgress(i, i * 7);
    return world;
}

void BM_ProfileSave(benchmark::State& state) {
    auto world = FullProfileWorld("/tmp/laneway-bench-profile-save");
    PlayerInfo& p = PlayerInfo::Instance();
    for (auto _ : state) {
        // Nothing else changes the profile between passes, so the mark is what gives each
        // SaveIfDirty something to write.
        p.MarkDirty();
        p.SaveIfDirty();
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

void BM_ProfileLoad(benchmark::State& state) {
    const std::string dir = "/tmp/laneway-bench-profile-load";
    {
        // The inner block ends this world before the measured one opens the folder.
        auto world = FullProfileWorld(dir);
        PlayerInfo::Instance().SaveIfDirty();
    }
    engine::WorldOptions options;
    options.dataDir = dir;
    options.echoLog = false;
    engine::World world(options);
    for (auto _ : state) {
        // Dropping the service makes the next Instance() call build the profile again; otherwise
        // later passes would only read coins already in memory.
        world.ResetService<PlayerInfo>();
        benchmark::DoNotOptimize(PlayerInfo::Instance().amountOfCoins());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
