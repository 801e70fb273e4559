// The window back end's cost per frame at 1280 x 720: the scene walk alone (what the CPU pays to
// gather a track's worth of meshes, a posed runner, particles and labels), and whole windowed frames
// (walk, GL draw, swap) with the frame-time percentiles that --stats prints. The windowed case
// needs a display: run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for the software-GL figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/anim/Animation.h"
#include "engine/backend/sdl/RunWindowed.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/ui/UILabel.h"

using namespace engine;

namespace {

// Three lanes of sleepers and rails with obstacles, a runner figure, a coin effect and a score label.
void BuildScene(World& world, int pieces) {
    GameObject& cam = world.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 30, -40});
    cam.transform().LookAt({0, 0, 60});
    cam.AddComponent<Camera>().fieldOfView = 34;
    world.CreateObject("Sun").AddComponent<Light>();
    const auto box = [&](Vector3 p, Vector3 s, Color c, MeshRenderer::Mesh m = MeshRenderer::Mesh::Box) {
        GameObject& g = world.CreateObject("Part");
        g.transform().SetPosition(p);
        g.transform().SetLocalScale(s);
        MeshRenderer& r = g.AddComponent<MeshRenderer>();
        r.mesh = m;
        r.color = c;
    };
    for (int i = 0; i < pieces; ++i) {
        const float z = float(i) * 10.f;
        box({0, -0.5f, z}, {70, 1, 10}, Color(0.55f, 0.5f, 0.45f));
        for (int lane = -1; lane <= 1; ++lane) {
            box({lane * 20.f - 4, 0.2f, z}, {1, 0.4f, 10}, Color(0.6f, 0.6f, 0.65f));
            box({lane * 20.f + 4, 0.2f, z}, {1, 0.4f, 10}, Color(0.6f, 0.6f, 0.65f));
        }
        if (i % 4 == 0) box({float(i % 3 - 1) * 20.f, 12, z}, {16, 24, 9.5f}, Color(0.9f, 0.3f, 0.2f));
        if (i % 3 == 0)
            box({float((i + 1) % 3 - 1) * 20.f, 3, z}, {2, 2, 0.4f}, Color(1, 0.85f, 0.1f),
                MeshRenderer::Mesh::Cylinder);
    }
    GameObject& runner = world.CreateObject("Runner");
    runner.transform().SetPosition({0, 0, 10});
    runner.transform().SetLocalScale({6, 6, 6});
    const std::pair<const char*, Vector3> parts[] = {{"Body", {0, 1.1f, 0}},      {"Head", {0, 1.8f, 0}},
                                                     {"ArmL", {-0.4f, 1.5f, 0}},  {"ArmR", {0.4f, 1.5f, 0}},
                                                     {"LegL", {-0.15f, 0.8f, 0}}, {"LegR", {0.15f, 0.8f, 0}}};
    for (const auto& [name, p] : parts) {
        GameObject& g = world.CreateObject(name, &runner.transform());
        g.transform().SetLocalPosition(p);
        MeshRenderer& r = g.AddComponent<MeshRenderer>();
        r.meshScale = {0.3f, 0.7f, 0.3f};
        r.meshOffset = {0, -0.3f, 0};
    }
    Animation& a = runner.AddComponent<Animation>();
    a.AddClip("run", 0.6f, Animation::Wrap::Loop);
    a.Play("run");
    ParticleSystem& sparks = world.CreateObject("Sparks").AddComponent<ParticleSystem>();
    sparks.shape = ParticleSystem::Shape::Trail;
    sparks.loop = true;
    sparks.Play();
    ui::UILabel& score = world.CreateObject("Score").AddComponent<ui::UILabel>();
    score.text = "Score 123456";
    score.anchor = {1, 1};
    score.pivot = {1, 1};
    score.size = {400, 60};
}

}  // namespace

static void BM_SceneWalk(benchmark::State& state) {
    World world(WorldOptions{"", "/tmp/laneway-bench", 1, false});
    BuildScene(world, int(state.range(0)));
    gl::SceneCollector collector;
    gl::RenderList list;
    for (auto _ : state) {
        world.Frame(1.f / 60);
        collector.Collect(world, 1280, 720, 1.f / 60, list);
        benchmark::DoNotOptimize(list.meshes.data());
    }
    state.counters["meshes"] = double(list.meshes.size());
}
BENCHMARK(BM_SceneWalk)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_WindowedFrame(benchmark::State& state) {
    if (!sdl::CanOpenWindow()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = 300;
    for (auto _ : state) {
        World world(WorldOptions{"", "/tmp/laneway-bench", 1, false});
        BuildScene(world, int(state.range(0)));
        sdl::WindowOptions options;
        options.frames = frames;
        options.fixedFrameTime = 1.f / 60;
        options.vsync = false;
        options.stats = true;
        sdl::RunWindowed(world, options);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WindowedFrame)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
