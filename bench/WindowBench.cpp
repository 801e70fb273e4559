// The window back end's cost per frame at 1280 x 720: the scene walk alone (what the CPU pays to
// gather a track's worth of meshes, a posed runner, particles and labels), and whole windowed frames
// (walk, GL draw, swap) with the frame-time percentiles that --stats prints. The same for a screen
// of 500 widgets (images, sliced frames, a radial fill, labels counting, buttons, a scrolled list)
// with a model layer, and the heap allocations per frame of that screen while nothing on it changes
// (a counting allocator; the goal is 0). The windowed cases need a display: run them under xvfb-run
// with LIBGL_ALWAYS_SOFTWARE=1 for the software-GL figure. The game's own run is measured too: the
// whole game booted to its menu, the bot playing through the window for ten seconds of running (run it
// under `taskset -c 0,1` for the two-core figure), with the CPU time every thread spent per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>

#include "bench/support/CountingNew.h"
#include "engine/anim/Animation.h"
#include "engine/backend/sdl/RunWindowed.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/SceneCollector.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollList.h"
#include "engine/ui/UISprite.h"
#include "game/app/Boot.h"
#include "game/app/CommandLine.h"
#include "game/bot/Autopilot.h"
#include "game/run/Game.h"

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

// A shop-like screen of `count` widgets over the sky, with a model layer showing a prize: a sliced
// panel, rows of icons and price labels, buttons, a revive clock and a scrolled list of items.
void BuildWidgetScreen(World& world, int count) {
    constexpr int kModelLayer = 8;
    GameObject& screen = world.CreateObject("Screen");
    screen.AddComponent<ui::UIPanel>().depth = 1;
    int made = 0;
    const auto widget = [&](auto& w, Vector2 at, Vector2 size) {
        w.anchor = {0, 0};
        w.pivot = {0, 0};
        w.position = at;
        w.size = size;
        ++made;
    };
    ui::UISprite& frame = screen.AddComponent<ui::UISprite>();
    frame.atlas = "UI";
    frame.spriteName = "frame";
    frame.type = ui::UISprite::Type::Sliced;
    widget(frame, {20, 20}, {1240, 680});
    ui::UISprite& clock = world.CreateObject("Clock", &screen.transform()).AddComponent<ui::UISprite>();
    clock.atlas = "UI";
    clock.spriteName = "dial";
    clock.type = ui::UISprite::Type::Filled;
    clock.fillMethod = ui::UISprite::FillMethod::Radial360;
    clock.SetFillAmount(0.6f);
    widget(clock, {560, 500}, {160, 160});
    ui::UIScrollList& list = world.CreateObject("List", &screen.transform()).AddComponent<ui::UIScrollList>();
    widget(list, {900, 60}, {340, 600});
    const char* icons[] = {"coin", "key", "helmet", "settings", "sound_on", "play"};
    for (int row = 0; made < count; ++row) {
        // Every fourth row goes into the list, the others onto the screen in a grid.
        const bool inList = row % 4 == 3;
        Transform* parent = inList ? &list.transform() : &screen.transform();
        const float y = inList ? -70.f * float(row / 4) - 70.f : 40.f + float(row % 9) * 50.f;
        const float x = inList ? 10.f : 40.f + float(row / 9 % 3) * 280.f;
        ui::UISprite& icon = world.CreateObject("Icon", parent).AddComponent<ui::UISprite>();
        icon.atlas = "UI";
        icon.spriteName = icons[row % 6];
        widget(icon, {x, y}, {40, 40});
        if (inList) icon.anchor = {0, 1};
        ui::UILabel& price = world.CreateObject("Price", parent).AddComponent<ui::UILabel>();
        price.numberFormat = "#,###0";
        price.SetNumber(1000 * row + 250);
        price.fontSize = 24;
        widget(price, {x + 50, y}, {120, 40});
        if (inList) price.anchor = {0, 1};
        ui::UIButton& buy = world.CreateObject("Buy", parent).AddComponent<ui::UIButton>();
        buy.text = "Buy";
        buy.fontSize = 22;
        buy.color = Color(0.2f, 0.6f, 0.25f);
        widget(buy, {x + 180, y}, {80, 40});
        if (inList) buy.anchor = {0, 1};
    }
    GameObject& modelCamera = world.CreateObject("ModelCamera");
    modelCamera.transform().SetPosition({100, 0, -10});
    modelCamera.transform().LookAt({100, 0, 0});
    Camera& models = modelCamera.AddComponent<Camera>();
    models.overlay = true;
    models.uiDepth = 5000;
    models.cullingMask = 1u << kModelLayer;
    for (int i = 0; i < 3; ++i) {
        GameObject& prize = world.CreateObject("Prize");
        prize.layer = kModelLayer;
        prize.transform().SetPosition({98.f + 2.f * float(i), 1.5f, 0});
        prize.AddComponent<MeshRenderer>().mesh = MeshRenderer::Mesh::Sphere;
    }
}

// CPU time of the whole process so far, every thread included.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's resident memory in MiB: now (VmRSS) or at its peak (VmHWM).
double ResidentMiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
    }
    std::fclose(f);
    return kib / 1024.0;
}

}  // namespace

static void BM_WidgetScreenWalk(benchmark::State& state) {
    World world(WorldOptions{"", "/tmp/laneway-bench", 1, false});
    BuildWidgetScreen(world, int(state.range(0)));
    gl::SceneCollector collector;
    gl::RenderList list;
    // Warm up: every image loaded, every buffer grown to the screen's size.
    for (int i = 0; i < 120; ++i) {
        world.Frame(1.f / 60);
        collector.Collect(world, 1280, 720, 1.f / 60, list);
    }
    long long frames = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        world.Frame(1.f / 60);
        collector.Collect(world, 1280, 720, 1.f / 60, list);
        benchmark::DoNotOptimize(list.ui.data());
        ++frames;
    }
    state.counters["quads"] = double(list.ui.size());
    state.counters["allocs/frame"] = frames ? double(g_allocations.load() - before) / double(frames) : 0;
}
BENCHMARK(BM_WidgetScreenWalk)->Arg(500)->Unit(benchmark::kMicrosecond);

// Draws a world built by `build` in a window for 300 fixed frames, printing the frame times.
static void TimeInWindow(benchmark::State& state, void (*build)(World&, int)) {
    if (!sdl::CanOpenWindow()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = 300;
    for (auto _ : state) {
        World world(WorldOptions{"", "/tmp/laneway-bench", 1, false});
        build(world, int(state.range(0)));
        sdl::WindowOptions options;
        options.frames = frames;
        options.fixedFrameTime = 1.f / 60;
        options.vsync = false;
        options.stats = true;
        sdl::RunWindowed(world, options);
    }
    state.counters["frames"] = frames;
}

static void BM_WidgetScreenWindowed(benchmark::State& state) { TimeInWindow(state, BuildWidgetScreen); }
BENCHMARK(BM_WidgetScreenWindowed)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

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

static void BM_WindowedFrame(benchmark::State& state) { TimeInWindow(state, BuildScene); }
BENCHMARK(BM_WindowedFrame)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

// A run of the game itself: booted to its menu, then the bot starts a run and plays it in the
// window. Frames are timed from one frame's start to the next (walk, draw, swap), skipping the first
// five seconds (the menu, the start of the run); p50 / p95 / p99 over the next 15 seconds of running,
// at full resolution and with the 3D scene at half of it.
static void BM_GameRunWindowed(benchmark::State& state) {
    if (!sdl::CanOpenWindow()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    constexpr int kSkipped = 300, kMeasured = 900;
    std::vector<double> times;
    times.reserve(kMeasured);
    double cpuAtStart = 0, cpuAtEnd = 0, residentMiB = 0;
    for (auto _ : state) {
        std::filesystem::remove_all("/tmp/laneway-bench-window-run");
        World world(WorldOptions{"", "/tmp/laneway-bench-window-run", 1, false});
        world.clock.FixWallClock(std::chrono::system_clock::from_time_t(1798000000));
        CommandLine options;
        options.headless = true;
        options.seed = 1;
        if (!Boot(world, options)) {
            state.SkipWithError("start-up failed");
            return;
        }
        Headless input(world);
        Autopilot bot(world, input);
        sdl::WindowOptions window;
        window.frames = kSkipped + kMeasured + 1;
        window.fixedFrameTime = 1.f / 60;
        window.vsync = false;
        window.renderScale = float(state.range(0)) / 100.f;
        // LANEWAY_BENCH_SHOTS=DIR plays on for a minute, saving the menu and then a picture every 150
        // frames of the bot's runs (town, tunnels, forest), to compare a renderer change against
        // (scripts/compare-shots.py); the timings of such a run are not comparable.
        if (const char* shots = std::getenv("LANEWAY_BENCH_SHOTS")) {
            window.frames = 4000;
            window.shotPrefix = std::string(shots) + "/frame-";
            window.shotFrames.push_back(10);
            for (int f = 150; f < window.frames; f += 150) window.shotFrames.push_back(f);
        }
        int frame = 0;
        auto last = std::chrono::steady_clock::now();
        sdl::RunWindowed(world, window, [&](World&) {
            const auto now = std::chrono::steady_clock::now();
            if (frame == kSkipped + 1) cpuAtStart = ProcessCpuMs();
            if (frame == kSkipped + kMeasured) residentMiB = ResidentMiB("VmRSS");  // the window still open
            if (frame++ > kSkipped && times.size() < kMeasured)
                times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            bot.Think();
            input.ApplyScript();
        });
        cpuAtEnd = ProcessCpuMs();
        Game* game = Game::Instance();
        state.counters["in_run"] = game && game->IsInGame.Value() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double p) {
        return times.empty() ? 0 : times[std::size_t(p * double(times.size() - 1))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["frames"] = double(times.size());
    // Every thread of the process (ours and the software rasteriser's) per measured frame: steadier
    // than the wall-clock percentiles on a machine shared with other work.
    state.counters["rss_mb"] = residentMiB;
    state.counters["cpu_ms"] = times.empty() ? 0 : (cpuAtEnd - cpuAtStart) / double(times.size());
}
// The argument is the render scale in percent (--render-scale).
BENCHMARK(BM_GameRunWindowed)->Arg(100)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
