// Cost of collision queries and of the per-frame trigger pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"

namespace {

using namespace rl;

// 500 crates over a 60 x 60 m level: as BoxColliders, which every query re-checks for movement
// (kind 0), as BoxColliders marked isStatic (kind 1), or as one MeshCollider holding all (kind 2).
std::unique_ptr<Scene> Level(int kind) {
    const bool asStaticMesh = kind == 2;
    auto scene = std::make_unique<Scene>();
    // The fixed seed repeats the layout on every run. Kinds 0 and 1 draw the same numbers, so they
    // differ only in isStatic.
    Random rng(7);
    // Non-null only for kind 2; from here on the pointer itself selects between one shared mesh
    // and separate boxes.
    MeshCollider* mesh = nullptr;
    if (asStaticMesh) {
        GameObject* o = scene->CreateObject("Level");
        mesh = o->AddComponent<MeshCollider>();
    }
    for (int i = 0; i < 500; ++i) {
        const Vec3 c{rng.Range(-30.0f, 30.0f), rng.Range(0.0f, 2.0f), rng.Range(-30.0f, 30.0f)};
        const Vec3 size{rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)};
        if (!mesh) {
            GameObject* o = scene->CreateObject("Crate");
            o->transform().SetPosition(c);
            o->transform().SetEulerAngles({0, rng.Range(0.0f, 90.0f), 0});
            auto* box = o->AddComponent<BoxCollider>();
            box->size = size;
            box->isStatic = kind == 1;
            scene->WakeSubtree(*o);
            continue;
        }
        // Index of this crate's first corner in the shared vertex list. Each crate adds eight, so
        // the fourth crate starts at 24.
        const int base = static_cast<int>(mesh->vertices.size());
        // The bits of k choose the corner's side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
        // (binary 101) is at +x, -y, +z. These boxes stay axis-aligned.
        for (int k = 0; k < 8; ++k)
            mesh->vertices.push_back({c.x + ((k & 1) ? 0.5f : -0.5f) * size.x, c.y + ((k & 2) ? 0.5f : -0.5f) * size.y,
                                      c.z + ((k & 4) ? 0.5f : -0.5f) * size.z});
        // Twelve triangles, two per face, in the order -z, +z, -y, +y, -x, +x. The numbers are
        // corner values of k, so changing the bit order above would break them.
        static const int faces[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        for (int f : faces) mesh->indices.push_back(base + f);
    }
    // The mesh is woken once, after all 500 crates are in its lists; the separate boxes were woken
    // one by one.
    if (mesh) scene->WakeSubtree(mesh->gameObject());
    scene->Tick(1.0f / 60);
    return scene;
}

struct Ray {
    Vec3 origin, direction;
};

// The seed is fixed, so every kind of level is queried with the same rays.
std::vector<Ray> Rays(int n) {
    Random rng(11);
    std::vector<Ray> rays;
    for (int i = 0; i < n; ++i) {
        const Vec3 o{rng.Range(-30.0f, 30.0f), 1, rng.Range(-30.0f, 30.0f)};
        // The small y range keeps rays nearly level, so from height 1 they travel among the crates
        // rather than over them.
        const Vec3 d = Vec3{rng.Range(-1.0f, 1.0f), rng.Range(-0.05f, 0.05f), rng.Range(-1.0f, 1.0f)}.Normalized();
        // A draw with no usable length falls back to forward, so no ray has a zero direction.
        rays.push_back({o, d.SqrLength() > 0 ? d : Vec3::Forward()});
    }
    return rays;
}

// Closest hit of a 60 m ray; the argument is the kind of level.
void BM_RaycastClosest(benchmark::State& state) {
    auto scene = Level(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = Rays(1024);
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The mask wraps the index without a division and works because 1024 is a power of two:
        // query 1024 uses ray 0 again.
        const Ray& r = rays[i++ & 1023];
        hits += Physics::Raycast(*scene, r.origin, r.direction, 60, hit) ? 1 : 0;
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastClosest)->Arg(0)->Arg(1)->Arg(2);

// What each query pays to notice moved objects: re-checking 500 unmoved BoxColliders.
void BM_SyncForQuery(benchmark::State& state) {
    auto scene = Level(0);
    PhysicsWorld& world = scene->System<PhysicsWorld>();
    for (auto _ : state) world.SyncForQuery();
    // Counts colliders rather than calls, so the item rate is per box checked.
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SyncForQuery);

// Uses only the ray origins, as centres of 3 m spheres. The counter is the mean number of results
// per query.
void BM_OverlapSphere(benchmark::State& state) {
    auto scene = Level(static_cast<int>(state.range(0)));
    const std::vector<Ray> rays = Rays(1024);
    size_t i = 0, found = 0;
    for (auto _ : state) found += Physics::OverlapSphere(*scene, rays[i++ & 1023].origin, 3).size();
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(0)->Arg(1);

// One frame's sync and trigger pass: 20 trigger zones and 30 movers that move every frame.
void BM_TriggerPass(benchmark::State& state) {
    Scene scene;
    Random rng(3);
    for (int i = 0; i < 20; ++i) {
        GameObject* o = scene.CreateObject("Zone");
        o->transform().SetPosition({rng.Range(-20.0f, 20.0f), 0, rng.Range(-20.0f, 20.0f)});
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {4, 3, 4};
        b->isTrigger = true;
        scene.WakeSubtree(*o);
    }
    // These pointers stay usable because the scene outlives the loop and no mover is destroyed.
    std::vector<Transform*> movers;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = scene.CreateObject("Mover");
        o->transform().SetPosition({rng.Range(-20.0f, 20.0f), 0, rng.Range(-20.0f, 20.0f)});
        o->AddComponent<BoxCollider>()->size = {0.8f, 1.8f, 0.8f};
        scene.WakeSubtree(*o);
        movers.push_back(&o->transform());
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float k = static_cast<float>(i);
            // The index shifts the phase, so movers head different ways. The steps oscillate
            // instead of adding up: at 60 steps per unit of t, x swings over about 12 m (2 x 0.1 x
            // 60), keeping movers around the zones.
            movers[i]->Translate({0.1f * std::sin(t + k), 0, 0.1f * std::cos(t * 0.7f + k)});
        }
        // Calls the physics stage directly instead of Scene::Tick, leaving the scene's other work
        // out of the figure.
        world.EarlyStage(1.0f / 60);
    }
    // Pairs overlapping after the last pass, not a total or a mean.
    state.counters["pairs"] = static_cast<double>(world.overlappingPairCount());
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
