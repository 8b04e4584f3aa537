// Off-screen frame cost at 1280x720 on the machine's GL ES driver: a level with 20 running soldiers,
// cover, effects and the HUD; and bundled levels played through by the bot, every frame drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/bot/RunAutoplay.h"

#include "content/GameModels.h"
#include "flow/GameTypes.h"
#include "platform/resources/TypeRegistry.h"
#include "content/ThemeStage.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedParts.h"
#include "platform/render/Sky.h"
#include "platform/render/Terrain.h"
#include "platform/render/TrailRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/GlesLibrary.h"
#include "platform/window/OffscreenContext.h"

namespace {

using namespace rl;

constexpr int kWidth = 1280, kHeight = 720;

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
// CPU time of the calling thread: the main thread's share of a frame, apart from the driver's own threads.
double ThreadMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }
// CPU time of every thread, the software rasteriser's included: the frame's whole work, which a
// loaded machine stretches less than the wall clock.
double ProcessMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

void AddBox(Scene& s, const char* name, Vec3 at, Vec3 size, Color c, bool shadow) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->size = size;
    r->color = c;
    r->castShadow = shadow;
}

template <class W>
W* AddWidget(Scene& s, Vec2 anchor, Vec2 offset, Vec2 size) {
    auto* w = s.CreateObject("Widget")->AddComponent<W>();
    w->anchor = anchor;
    w->offset = offset;
    w->size = size;
    return w;
}

// The first level's layout with a full wave of enemies on it.
std::unique_ptr<Scene> BuildLevel(int soldiers) {
    RegisterGameTypes(TypeRegistry::Get());  // the game's models and theme fields; safe to repeat
    Services sv;
    sv.screenWidth = kWidth;
    sv.screenHeight = kHeight;
    auto scene = std::make_unique<Scene>(sv, "bench");
    Scene& s = *scene;
    GameObject* cam = s.CreateObject("Camera");
    cam->transform().SetPosition({0, 2.2f, -4});
    cam->transform().SetEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 35, 0});
    sun->AddComponent<Light>();
    // The game scene's environment in the forest theme: sky, fog and terrain out to the hills.
    GameObject* env = s.CreateObject("Environment");
    env->transform().SetPosition({0, -0.03f, 20});
    env->AddComponent<Sky>();
    env->AddComponent<Terrain>();
    ThemeStage::Apply(s, Resources(RIDGELINE_SOURCE_RESOURCES), "forest");

    AddBox(s, "Floor", {0, -0.5f, 15}, {40, 1, 60}, {0.55f, 0.6f, 0.42f, 1}, false);
    for (int i = 0; i < 12; ++i)
        AddBox(s, "Crate", {static_cast<float>(i % 4) * 5 - 7.5f, 0.6f, 4.0f + static_cast<float>(i / 4) * 8}, {2, 1.2f, 1.2f},
               {0.58f, 0.42f, 0.24f, 1}, true);
    for (int i = 0; i < 6; ++i) {
        GameObject* o = s.CreateObject("Barrel");
        o->transform().SetPosition({static_cast<float>(i) * 2.5f - 6, 0.5f, 10});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshShape::Cylinder;
        r->size = {0.7f, 1, 0.7f};
        r->color = {0.7f, 0.15f, 0.1f, 1};
        r->castShadow = true;
    }
    const RigRef soldier{"rigs/soldier", Rig::Load(Resources(RIDGELINE_SOURCE_RESOURCES), "rigs/soldier")};
    for (int i = 0; i < soldiers; ++i) {
        GameObject* e = s.CreateObject("Enemy");
        e->transform().SetPosition({static_cast<float>(i % 5) * 2.5f - 5, 0, 8.0f + static_cast<float>(i / 5) * 3});
        e->transform().SetEulerAngles({0, 180, 0});
        auto* a = e->AddComponent<Animator>();
        a->defaultState = i % 3 == 0 ? "shoot_stand" : "run";
        a->rig = soldier;
        // The three enemy kinds in turn, as the game dresses them.
        e->AddComponent<SkinnedParts>()->model = std::string(GameModels::kSoldiers[static_cast<size_t>(i % 3)]);
        s.WakeSubtree(*e);
    }
    GameObject* player = s.CreateObject("Soldier");
    auto* playerAnim = player->AddComponent<Animator>();
    playerAnim->defaultState = "idle";
    playerAnim->rig = soldier;
    player->AddComponent<SkinnedParts>()->model = "soldier-player";
    s.WakeSubtree(*player);

    for (int i = 0; i < 4; ++i) {
        GameObject* fx = s.CreateObject("Smoke");
        fx->transform().SetPosition({static_cast<float>(i) * 3 - 4.5f, 0.5f, 14});
        auto* pe = fx->AddComponent<ParticleEmitter>();
        pe->loop = true;
        pe->rate = 40;
        pe->seed = i + 1;
        pe->gravity = -0.5f;
        s.WakeSubtree(*fx);
        GameObject* bullet = s.CreateObject("Bullet");
        bullet->AddComponent<TrailRenderer>();
        s.WakeSubtree(*bullet);
    }

    // The HUD: labels, the health bar, the wave segments and the weapon bar.
    AddWidget<Text>(s, {0, 1}, {110, -35}, {200, 40})->text = "LEVEL 1";
    AddWidget<Text>(s, {1, 1}, {-110, -35}, {200, 40})->text = "1250";
    AddWidget<Slider>(s, {0, 1}, {170, -80}, {300, 22})->value = 0.7f;
    for (int i = 0; i < 5; ++i) AddWidget<Image>(s, {0.5f, 1}, {static_cast<float>(i) * 60 - 120, -40}, {50, 10});
    for (int i = 0; i < 4; ++i) {
        auto* icon = AddWidget<Image>(s, {0.5f, 0}, {static_cast<float>(i) * 200 - 300, 70}, {160, 90});
        icon->sprite = "gun" + std::to_string(i);
        auto* reload = AddWidget<Image>(s, {0.5f, 0}, {static_cast<float>(i) * 200 - 300, 70}, {60, 60});
        reload->sprite = "circle";
        reload->fillMethod = Image::FillMethod::Radial360;
        reload->fillAmount = 0.6f;
    }
    return scene;
}

struct Gpu {
    OffscreenContext context;
    RenderTarget target;
    Renderer renderer;
    std::string error;
    bool ok = false;
    Gpu() {
        RegisterGameTypes(TypeRegistry::Get());  // the game's models are uploaded when the renderer is made
        ok = context.Create(error) && target.Create(kWidth, kHeight, error) && renderer.Init(error);
    }
};

Gpu& TheGpu() {
    static Gpu gpu;
    return gpu;
}

// One frame as the game runs it: the scene's frame, then drawing it, finished on the driver.
void BM_LevelFrame(benchmark::State& state) {
    Gpu& gpu = TheGpu();
    if (!gpu.ok) {
        state.SkipWithError(("no off-screen GL: " + gpu.error).c_str());
        return;
    }
    auto scene = BuildLevel(static_cast<int>(state.range(0)));
    gpu.target.Bind();
    for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 60);  // let the smoke build up
    double mainThread = 0, work = 0;
    for (auto _ : state) {
        double t0 = ThreadMs(), p0 = ProcessMs();
        scene->Tick(1.0f / 60);
        gpu.renderer.Render(*scene, kWidth, kHeight);
        glFinish();
        mainThread += ThreadMs() - t0;
        work += ProcessMs() - p0;
    }
    double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mainThreadMs"] = mainThread / n;
    state.counters["allThreadsMs"] = work / n;
    state.counters["drawCalls"] = gpu.renderer.stats().drawCalls;
    state.counters["instances"] = gpu.renderer.stats().instances;
    state.counters["effectQuads"] = gpu.renderer.stats().effectQuads;
    state.SetLabel(gpu.context.rendererName());
}
BENCHMARK(BM_LevelFrame)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawing alone, the scene held still.
void BM_DrawOnly(benchmark::State& state) {
    Gpu& gpu = TheGpu();
    if (!gpu.ok) {
        state.SkipWithError(("no off-screen GL: " + gpu.error).c_str());
        return;
    }
    auto scene = BuildLevel(20);
    for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 60);
    gpu.target.Bind();
    double work = 0;
    for (auto _ : state) {
        double p0 = ProcessMs();
        gpu.renderer.Render(*scene, kWidth, kHeight);
        glFinish();
        work += ProcessMs() - p0;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allThreadsMs"] = work / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["drawCalls"] = gpu.renderer.stats().drawCalls;
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bundled level as the player sees it: the bot plays it from its first frame to the win, each
// frame stepped and drawn, finished on the driver. The figures leave out the level's first second
// (loading, the opening curtain): wall-clock median, 99th percentile and worst frame, frames over
// 33 ms, the main thread's mean, and the most draw calls of any frame.
void BM_PlayLevel(benchmark::State& state) {
    Gpu& gpu = TheGpu();
    if (!gpu.ok) {
        state.SkipWithError(("no off-screen GL: " + gpu.error).c_str());
        return;
    }
    std::FILE* quiet = std::fopen("/dev/null", "w");
    std::vector<double> wall;
    double mainThread = 0, work = 0;
    int maxDrawCalls = 0;
    for (auto _ : state) {
        std::filesystem::path data = std::filesystem::temp_directory_path() / ("bench_render_" + std::to_string(state.range(0)));
        std::filesystem::remove_all(data);
        AutoplayOptions o;
        o.run.resources = RIDGELINE_SOURCE_RESOURCES;
        o.run.dataDir = data;
        o.run.screenWidth = kWidth;
        o.run.screenHeight = kHeight;
        o.firstLevel = static_cast<int>(state.range(0));
        o.levels = 1;
        AutoplayRun run(o, quiet);
        if (std::string err = run.Start(); !err.empty()) {
            state.SkipWithError(err.c_str());
            break;
        }
        gpu.target.Bind();
        for (long long frame = 0;; ++frame) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = ThreadMs(), p0 = ProcessMs();
            if (!run.Step()) break;
            if (Scene* scene = run.runner().scene()) gpu.renderer.Render(*scene, kWidth, kHeight);
            glFinish();
            if (frame < 60) continue;
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            mainThread += ThreadMs() - c0;
            work += ProcessMs() - p0;
            maxDrawCalls = std::max(maxDrawCalls, gpu.renderer.stats().drawCalls);
        }
        run.Finish();
        std::filesystem::remove_all(data);
    }
    std::fclose(quiet);
    if (wall.empty()) return;
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))]; };
    state.counters["frames"] = static_cast<double>(wall.size());
    state.counters["medianMs"] = at(0.5);
    state.counters["p99Ms"] = at(0.99);
    state.counters["maxMs"] = sorted.back();
    state.counters["over33ms"] = static_cast<double>(std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > 33; }));
    state.counters["mainThreadMs"] = mainThread / static_cast<double>(wall.size());
    state.counters["allThreadsMs"] = work / static_cast<double>(wall.size());
    state.counters["maxDrawCalls"] = maxDrawCalls;
    state.SetLabel(gpu.context.rendererName());
}
// 24: the busiest fight (29 soldiers) with a helicopter drop; 22: a vehicle level.
BENCHMARK(BM_PlayLevel)->Arg(24)->Arg(22)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
