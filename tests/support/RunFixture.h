// Runs the game scene in-process on the bundled resources with a scratch settings store, and
// reads the trace back as parsed lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lib/GameRunner.h"
#include "support/TempDir.h"
#include "support/TraceLines.h"

namespace rl::test {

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
