// The sound figures: the software mixer's cost for one audio callback (1024 frames) with 5 and 20
// voices, with and without the low-pass effect on every voice, and heap allocations per coin sound
// played through the sound manager's voice pool (a counting allocator).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "bench/support/BenchWorld.h"
#include "bench/support/CountingNew.h"
#include "engine/audio/mixer/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "game/audio/AudioClipInfo.h"
#include "game/audio/SoundManager.h"

namespace {

using engine::audio::Mixer;

// Args: voice count, low-pass on (1) or off (0).
void BM_MixerCallback(benchmark::State& state) {
    const int voices = int(state.range(0));
    const bool filtered = state.range(1) != 0;
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(float(i) * 0.05f);
    auto samples = std::make_shared<const std::vector<float>>(std::move(tone));
    Mixer mixer(44100, 32);
    for (int v = 0; v < voices; ++v) {
        const auto id = mixer.Play(samples, 0.1f, 0.8f + 0.02f * float(v), true);
        if (filtered) mixer.SetLowPass(id, 700.f);
    }
    std::vector<int16_t> out(1024);
    for (auto _ : state) {
        mixer.Mix(out.data(), int(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerCallback)->Args({5, 0})->Args({5, 1})->Args({20, 0})->Args({20, 1});

// A coin sound every third frame, as on a line of coins, through the five-voice pool.
void BM_CoinSoundAllocations(benchmark::State& state) {
    engine::World world(bench::QuietWorldOptions("/tmp/laneway-bench-audio"));
    engine::Headless headless(world);
    SoundManager& manager = world.CreateObject("SoundManager").AddComponent<SoundManager>();
    headless.Run(1);
    AudioClipInfo coin{"coin"};
    coin.minVolume = 0.8f;
    coin.maxVolume = 0.9f;
    for (int i = 0; i < 300; ++i) {  // warm: clip loaded, voices and records at their size
        manager.PlayAudioClip(coin);
        headless.Run(3);
    }
    long long sounds = 0, allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        manager.PlayAudioClip(coin);
        allocations += g_allocations.load() - before;
        ++sounds;
        state.PauseTiming();
        headless.Run(3);
        state.ResumeTiming();
    }
    state.counters["allocs_per_coin_sound"] = sounds ? double(allocations) / double(sounds) : 0;
}
BENCHMARK(BM_CoinSoundAllocations);

}  // namespace

BENCHMARK_MAIN();
