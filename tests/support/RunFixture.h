// Runs the game scene in-process on the bundled resources with a scratch settings store, and
// reads the trace back as parsed lines.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/GameRunner.h"
#include "support/TempDir.h"

namespace rl::test {

inline std::vector<nlohmann::json> ParseTrace(const std::string& lines) {
    std::vector<nlohmann::json> out;
    size_t pos = 0;
    while (pos < lines.size()) {
        size_t nl = lines.find('\n', pos);
        out.push_back(nlohmann::json::parse(lines.substr(pos, nl - pos)));
        pos = nl == std::string::npos ? lines.size() : nl + 1;
    }
    return out;
}

inline std::vector<nlohmann::json> EventsOf(const std::vector<nlohmann::json>& trace, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace)
        if (j["event"] == event) out.push_back(j);
    return out;
}

inline std::vector<std::string> StatesOf(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (auto& j : EventsOf(trace, "state")) out.push_back(j["value"]);
    return out;
}

struct RunFixture {
    TempDir dir;
    RunOptions options;
    std::unique_ptr<GameRunner> runner;

    RunFixture() {
        options.resources = RIDGELINE_SOURCE_RESOURCES;
        options.dataDir = dir.path() / "data";
        options.keepTrace = true;
    }
    void WriteStore(const std::string& json) const { dir.Write("data/settings.json", json); }
    // Starts the run with `script`; fails the test if the data does not load.
    void Start(const std::string& script = "") {
        runner = std::make_unique<GameRunner>(options);
        auto parsed = InputScript::Parse(script, "script");
        ASSERT_TRUE(parsed.ok) << parsed.error;
        runner->SetScript(std::move(parsed.script));
        std::string err = runner->Start();
        ASSERT_EQ(err, "");
    }
    std::vector<nlohmann::json> Trace() const { return ParseTrace(runner->trace().lines()); }
};

}  // namespace rl::test
