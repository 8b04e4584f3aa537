// Cost of building a level's navigation mesh and of stepping the crowd.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

namespace {

using namespace rl;

// The box is centred on c and turned by yaw degrees about the vertical axis. WakeSubtree comes
// last, once the transform, collider size and walkable flag are set.
void AddSource(Scene& scene, const Vec3& c, const Vec3& size, float yaw, bool walkable) {
    GameObject* o = scene.CreateObject(walkable ? "Ground" : "Obstacle");
    o->transform().SetPosition(c);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<NavMeshSource>()->walkable = walkable;
    scene.WakeSubtree(*o);
}

// A 60 x 60 m ground with 30 box obstacles (crates, walls) of mixed sizes and turns.
std::unique_ptr<Scene> Level(int maxAgents = 128) {
    auto scene = std::make_unique<Scene>();
    scene->System<NavWorld>().settings().maxAgents = maxAgents;
    // A 1 m thick slab centred at y = -0.5 has its top at y = 0, the height the obstacles stand on
    // and the agents are sampled at.
    AddSource(*scene, {0, -0.5f, 0}, {60, 1, 60}, 0, true);
    Random rng(5);
    for (int i = 0; i < 30; ++i) {
        const Vec3 size{rng.Range(1.0f, 6.0f), rng.Range(1.0f, 3.0f), rng.Range(1.0f, 3.0f)};
        // Half its own height lifts the box onto the ground: a crate 2 m tall is centred at y = 1.
        AddSource(*scene, {rng.Range(-27.0f, 27.0f), size.y * 0.5f, rng.Range(-27.0f, 27.0f)}, size, rng.Range(0.0f, 180.0f), false);
    }
    return scene;
}

void BM_BuildNavMesh(benchmark::State& state) {
    auto scene = Level();
    NavWorld& nav = scene->System<NavWorld>();
    for (auto _ : state)
        if (!nav.BuildNavMesh()) state.SkipWithError("build failed");
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

// One frame of the crowd (1/30 s): every agent walks between random points of the level.
void BM_CrowdUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The crowd's limit is the number of agents created below, set before the mesh is built.
    auto scene = Level(n);
    NavWorld& nav = scene->System<NavWorld>();
    if (!nav.BuildNavMesh()) {
        state.SkipWithError("build failed");
        return;
    }
    Random rng(9);
    auto randomPoint = [&] {
        Vec3 p;
        // Retries without a limit until a point is accepted, so it relies on the early return
        // above when no mesh was built. The 28 m range stays 2 m inside the ground's edges.
        while (!nav.SamplePosition({rng.Range(-28.0f, 28.0f), 0, rng.Range(-28.0f, 28.0f)}, 0.5f, p)) {
        }
        return p;
    };
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* o = scene->CreateObject("Agent");
        o->transform().SetPosition(randomPoint());
        agents.push_back(o->AddComponent<NavAgent>());
        scene->WakeSubtree(*o);
        agents.back()->SetDestination(randomPoint());
    }
    for (int i = 0; i < 30; ++i) scene->Tick(1.0f / 30);  // paths planned, everyone walking
    for (auto _ : state) {
        // Agents near their goal get a new one, so the crowd keeps walking however many iterations
        // run; this replanning is part of the measured time.
        for (NavAgent* a : agents)
            if (a->remainingDistance() < 0.5f) a->SetDestination(randomPoint());
        scene->Tick(1.0f / 30);
    }
    // Compare with the argument: fewer than n means some agents were not being stepped.
    state.counters["inCrowd"] = nav.crowdSize();
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
