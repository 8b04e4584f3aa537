// Off-screen frame cost at 1280x720 on the machine's GL ES driver: a level with 20 running soldiers, cover, effects and the HUD.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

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
#include "platform/window/OffscreenContext.h"

namespace {

using namespace rl;

constexpr int kWidth = 1280, kHeight = 720;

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
    for (auto _ : state) {
        scene->Tick(1.0f / 60);
        gpu.renderer.Render(*scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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
    for (auto _ : state) {
        gpu.renderer.Render(*scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = gpu.renderer.stats().drawCalls;
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
