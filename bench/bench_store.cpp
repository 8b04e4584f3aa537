// Cost of the settings store: parsing a file at start-up and a durable write during play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

rl::SettingsStore::Values MakeValues(int count) {
    rl::SettingsStore::Values values;
    for (int i = 0; i < count; ++i) values["Setting" + std::to_string(i)] = i * 7919;
    return values;
}

void BM_Parse(benchmark::State& state) {
    const std::string text = rl::SettingsStore::Serialize(MakeValues(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(rl::SettingsStore::Parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse)->Arg(16)->Arg(1024);

// One SetInt = serialize, write, two fsyncs and a rename: this is why play code writes on events, not per frame.
void BM_DurableSetInt(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rl-bench-store-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        rl::SettingsStore store(dir / "settings.json");
        for (const auto& [key, value] : MakeValues(static_cast<int>(state.range(0)))) store.SetInt(key, value);
        int32_t coin = 0;
        for (auto _ : state) store.SetInt("Coin", ++coin);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSetInt)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
