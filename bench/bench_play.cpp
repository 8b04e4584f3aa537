// Headless play speed of every level in the rotation: the bot plays the level from its start
// menu to the end screen at the fixed 1/60 s frame; frames per second and game seconds per
// wall-clock second. Loading the level is left out (bench_load measures that).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"
#include "platform/log/Log.h"

namespace {

using namespace rl;

void BM_PlayLevel(benchmark::State& state) {
    SetLogToStdout(false);
    const int level = static_cast<int>(state.range(0));
    auto dir = bench::ScratchDir("ridgeline-play-");
    constexpr float kDt = 1.0f / 60.0f;
    constexpr long long kMaxFrames = 60LL * 900;  // the bot's own limit for a level
    long long frames = 0;
    double wall = 0, cpu = 0;
    int ended = 0, wins = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        RunOptions o;
        o.resources = RIDGELINE_SOURCE_RESOURCES;
        o.dataDir = dir;
        o.keepTrace = true;  // the bot reads kills and loads from the trace
        o.seed = seed++;
        o.dt = kDt;
        o.overlayDrawn = false;  // as `play --headless` runs: nothing draws the frames
        auto runner = std::make_unique<GameRunner>(o);
        runner->store().SetInt("CurrentLevel", level);
        if (!runner->Start().empty()) {
            state.SkipWithError("the game data does not load");
            break;
        }
        AutoPlayer bot(*runner);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        double c0 = bench::ThreadSeconds();
        long long n = 0;
        for (; n < kMaxFrames; ++n) {
            bot.Act();
            if (!runner->Step()) break;
            if (auto r = bot.TakeResult()) {
                ++ended;
                wins += r->result == "WIN";
                break;
            }
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += bench::ThreadSeconds() - c0;
        frames += n;
        state.PauseTiming();
        runner.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["frames_per_s"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
    state.counters["x_realtime"] = wall > 0 ? static_cast<double>(frames) * kDt / wall : 0;
    state.counters["frames_per_cpu_s"] = cpu > 0 ? static_cast<double>(frames) / cpu : 0;
    state.counters["x_realtime_cpu"] = cpu > 0 ? static_cast<double>(frames) * kDt / cpu : 0;
    state.counters["game_s_per_run"] = state.iterations() ? static_cast<double>(frames) * kDt / static_cast<double>(state.iterations()) : 0;
    state.counters["ended"] = ended;
    state.counters["wins"] = wins;
}

}  // namespace

int main(int argc, char** argv) {
    for (int level = 1; level <= bench::TotalLevels(); ++level)
        benchmark::RegisterBenchmark("BM_PlayLevel", BM_PlayLevel)
            ->Arg(level)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
