// Level load time: a fresh launch of the game scene with each bundled level — the scene and
// level files read, every object built, the navigation mesh taken from its bake (or built) and
// the first wave placed — and the navigation mesh alone, from its bake and built afresh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/lib/GameRunner.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavWorld.h"

namespace {

using namespace rl;

std::unique_ptr<GameRunner> Launch(const std::filesystem::path& dir, int level) {
    RunOptions o;
    o.resources = RIDGELINE_SOURCE_RESOURCES;
    o.dataDir = dir;
    auto runner = std::make_unique<GameRunner>(o);
    runner->store().SetInt("CurrentLevel", level);
    return runner;
}

// Cold: every launch reads and parses the files again (a new Resources each time).
void BM_LoadLevel(benchmark::State& state) {
    SetLogToStdout(false);
    const int level = static_cast<int>(state.range(0));
    auto dir = bench::ScratchDir("ridgeline-load-");
    std::filesystem::create_directories(dir);
    const long long served = NavMeshBake::served();
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = Launch(dir, level);
        state.ResumeTiming();
        if (!runner->Start().empty()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        state.PauseTiming();
        runner.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    // 1 when every load took the level's mesh from its bake, 0 when it was built.
    state.counters["baked"] = state.iterations() ? static_cast<double>(NavMeshBake::served() - served) /
                                                       static_cast<double>(state.iterations())
                                                 : 0;
}

// The game started on the benchmark's level in a scratch store, or nullptr (the error set) when
// its data does not load.
std::unique_ptr<GameRunner> StartedLevel(benchmark::State& state, const std::filesystem::path& dir) {
    SetLogToStdout(false);
    std::filesystem::create_directories(dir);
    auto runner = Launch(dir, static_cast<int>(state.range(0)));
    if (!runner->Start().empty()) {
        state.SkipWithError("the game data does not load");
        return nullptr;
    }
    return runner;
}

void BM_BuildLevelNavMesh(benchmark::State& state) {
    auto dir = bench::ScratchDir("ridgeline-load-");
    auto runner = StartedLevel(state, dir);
    if (!runner) return;
    NavWorld& nav = runner->scene()->System<NavWorld>();
    for (auto _ : state)
        if (!nav.BuildNavMesh()) state.SkipWithError("build failed");
    runner.reset();
    std::filesystem::remove_all(dir);
}

// The level's mesh built from its geometry without the bake: what a load costs when the bake is stale.
void BM_BuildLevelNavMeshFresh(benchmark::State& state) {
    auto dir = bench::ScratchDir("ridgeline-load-");
    auto runner = StartedLevel(state, dir);
    if (!runner) return;
    const NavGeometry geometry = NavWorld::CollectGeometry(*runner->scene());
    std::string error;
    for (auto _ : state)
        if (!NavMeshBuilder::BuildFresh(geometry, NavSettings{}, error)) state.SkipWithError("build failed");
    runner.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    for (int level = 1; level <= bench::TotalLevels(); ++level) {
        benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BuildLevelNavMesh", BM_BuildLevelNavMesh)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BuildLevelNavMeshFresh", BM_BuildLevelNavMeshFresh)
            ->Arg(level)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
