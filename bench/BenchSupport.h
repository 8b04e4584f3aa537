// Shared pieces of the benchmark programs: the level count of the rotation, thread CPU time and a
// scratch folder name for settings stores.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace rl::bench {

// How many levels are in the rotation: the game manager's totalLevel in the main scene.
inline int TotalLevels() {
    std::ifstream in(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "scenes" / "main.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return 0;
    for (auto& c : j.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "GameManager") return c["fields"].value("totalLevel", 0);
    return 0;
}

// CPU seconds of this thread, so that a busy machine's preemptions stay out of the figures.
inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A fresh path under the temporary folder, for a run's settings store.
inline std::filesystem::path ScratchDir(const std::string& prefix) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
}

}  // namespace rl::bench
