// One engine frame over a scene of many objects with colliders and a moving trigger, the shape of a
// running track: the cost every game frame pays before any game logic.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

using namespace engine;

static void BM_FrameWithColliders(benchmark::State& state) {
    WorldOptions o;
    o.echoLog = false;
    o.dataDir = "/tmp/laneway-bench";
    World world(o);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& g = world.CreateObject("obj");
        g.transform().SetPosition({float(i % 3 - 1) * 2.5f, 0.5f, float(i) * 2.f});
        auto& c = g.AddComponent<BoxCollider>();
        c.isTrigger = (i % 2) == 0;
    }
    auto& runner = world.CreateObject("runner");
    runner.AddComponent<Rigidbody>();
    auto& trigger = runner.AddComponent<CapsuleCollider>();
    trigger.isTrigger = true;
    float z = 0;
    for (auto _ : state) {
        z += 0.3f;
        if (z > n * 2.f) z = 0;
        runner.transform().SetPosition({0, 1, z});
        world.Frame(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithColliders)->Arg(500)->Arg(2000);

BENCHMARK_MAIN();
