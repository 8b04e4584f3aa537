// The stress wave: 300 soldiers of levels/Stress fighting the player at once. Reports
// milliseconds per frame (median, 99th percentile) and how a frame splits into game logic,
// collision (the physics world's sync and trigger pass) and navigation (the crowd step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"
#include "enemies/EnemyBase.h"
#include "enemies/ProjectileEnemy.h"
#include "flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace rl;

// Sorts the time of each stage of a frame into the three shares the table reports.
class SplitTimer : public StageTimer {
public:
    double logic = 0, collision = 0, navigation = 0;
    const SceneSystem* physics = nullptr;
    const SceneSystem* nav = nullptr;

    void Record(SceneStage, const SceneSystem* system, double seconds) override {
        if (system && system == physics)
            collision += seconds;
        else if (system && system == nav)
            navigation += seconds;
        else
            logic += seconds;
    }
    void Clear() { logic = collision = navigation = 0; }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

struct Fighters {
    int alive = 0, firing = 0, bullets = 0;
};

Fighters Count(Scene& scene) {
    Fighters f;
    std::vector<EnemyBase*> enemies;
    scene.FindObjectsOfType(enemies);
    for (EnemyBase* e : enemies) {
        if (e->currentState == EnemyBase::ENEMY_STATE::Die) continue;
        ++f.alive;
        if (e->currentState == EnemyBase::ENEMY_STATE::Reload || e->currentState == EnemyBase::ENEMY_STATE::Shoot ||
            e->currentState == EnemyBase::ENEMY_STATE::StandToLook)
            ++f.firing;
    }
    std::vector<ProjectileEnemy*> bullets;
    scene.FindObjectsOfType(bullets);
    f.bullets = static_cast<int>(bullets.size());
    return f;
}

void BM_StressWave(benchmark::State& state) {
    SetLogToStdout(false);
    auto dir = bench::ScratchDir("ridgeline-stress-");
    std::filesystem::create_directories(dir);
    constexpr int kWarmup = 300;    // frames after the tap: everyone has reached his place and fires
    constexpr int kMeasured = 900;  // 15 s of game time: several reload and fire rounds
    std::vector<double> frames, cpuFrames, logic, collision, navigation;
    Fighters seen;
    for (auto _ : state) {
        state.PauseTiming();
        RunOptions o;
        o.resources = RIDGELINE_SOURCE_RESOURCES;
        o.dataDir = dir;
        o.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels" / "Stress.json";
        auto runner = std::make_unique<GameRunner>(o);
        if (!runner->Start().empty()) {
            state.SkipWithError("levels/Stress does not load");
            break;
        }
        // The bot only taps Play; after that nobody shoots back, so the whole wave keeps firing.
        AutoPlayer bot(*runner);
        for (int i = 0; i < 600; ++i) {
            GameManager* gm = GameManager::instance.Get();
            if (gm && gm->currentGameState != GameManager::GAME_STATE::READY) break;
            bot.Act();
            runner->Step();
        }
        for (int i = 0; i < kWarmup; ++i) runner->Step();
        Scene& scene = *runner->scene();
        SplitTimer timer;
        timer.physics = scene.FindSystem<PhysicsWorld>();
        timer.nav = scene.FindSystem<NavWorld>();
        scene.SetStageTimer(&timer);
        Fighters least{1 << 30, 1 << 30, 0};
        state.ResumeTiming();
        for (int i = 0; i < kMeasured; ++i) {
            timer.Clear();
            auto t0 = std::chrono::steady_clock::now();
            double c0 = bench::ThreadSeconds() * 1e3;
            runner->Step();
            double c1 = bench::ThreadSeconds() * 1e3;
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpuFrames.push_back(c1 - c0);
            logic.push_back(timer.logic * 1e3);
            collision.push_back(timer.collision * 1e3);
            navigation.push_back(timer.navigation * 1e3);
            if (i % 60 == 0) {
                state.PauseTiming();
                Fighters f = Count(scene);
                least.alive = std::min(least.alive, f.alive);
                least.firing = std::min(least.firing, f.firing);
                least.bullets = std::max(least.bullets, f.bullets);
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        scene.SetStageTimer(nullptr);
        seen = least;
        runner.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    };
    state.counters["ms_median"] = Percentile(frames, 0.5);
    state.counters["ms_p99"] = Percentile(frames, 0.99);
    state.counters["ms_mean"] = mean(frames);
    state.counters["cpu_ms_median"] = Percentile(cpuFrames, 0.5);
    state.counters["cpu_ms_p99"] = Percentile(cpuFrames, 0.99);
    state.counters["logic_ms"] = mean(logic);
    state.counters["collision_ms"] = mean(collision);
    state.counters["nav_ms"] = mean(navigation);
    state.counters["alive_min"] = seen.alive;
    state.counters["fighting_min"] = seen.firing;
    state.counters["bullets_max"] = seen.bullets;
}
BENCHMARK(BM_StressWave)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
