// Headless play speed: frames per second of the game scene while the bot plays bundled levels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"
#include "platform/log/Log.h"

namespace {

void BM_BotPlaysALevel(benchmark::State& state) {
    rl::SetLogToStdout(false);
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("ridgeline-bench-" + std::to_string(rd()));
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from an empty store, so nothing saved by the previous playthrough
        // carries over.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rl::RunOptions o;
        o.resources = RIDGELINE_SOURCE_RESOURCES;
        o.dataDir = dir;
        // The bot reads kills and loads from the trace.
        o.keepTrace = true;
        rl::GameRunner runner(o);
        // The level is written to the store before Start, so the game opens on it.
        runner.store().SetInt("CurrentLevel", static_cast<int>(state.range(0)));
        if (!runner.Start().empty()) {
            state.SkipWithError("the game data does not load");
            return;
        }
        rl::AutoPlayer bot(runner);
        state.ResumeTiming();
        // Caps a playthrough at 18,000 frames in case the bot never reaches a result.
        for (int i = 0; i < 60 * 300; ++i) {
            bot.Act();
            if (!runner.Step()) break;
            if (bot.TakeResult()) break;
        }
        frames += runner.frame();
    }
    std::filesystem::remove_all(dir);
    // A rate counter divides the total by the measured time, which excludes the paused setup and
    // loading.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysALevel)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
