// A run that met a fault does not end as a success: a scripted `call` whose operation faults,
// a fault that a called operation leaves behind for later, and a data fault of a template met
// during play all make `sim` and `play` end with status 1, with the fault on one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "hardening/HardeningSupport.h"
#include "support/ErrorLine.h"

namespace fs = std::filesystem;
using rl::test::ErrorLineProblem;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

TEST(FaultedRun, SimFailsWhenAScriptedCallFaults) {
    struct Case {
        const char* script;
        int status;
        const char* expect;  // in the one error line; empty: no error line
    };
    const Case cases[] = {
        {"12 call GameMenu.SelectWeapon 99\n", 1, "frame 12: call: GameMenu.SelectWeapon: index 99 beyond a list of 4"},
        {"12 call GameMenu.SelectWeapon -1\n", 1, "GameMenu.SelectWeapon: index -1 beyond"},
        {"12 call ShopMenu.SelectGun 99\n", 1, "ShopMenu.SelectGun: index 99 beyond"},
        // The call itself succeeds; the scene it asks for after its delay does not exist.
        {"12 call UIManager.LoadSceneWithDelay 99\n", 1, "no scene at index 99"},
        {"12 call GameMenu.SelectWeapon 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        auto script = dir.Write("s.txt", c.script);
        ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", (dir.path() / "t.jsonl").string(),
                                      "--data-dir", (dir.path() / "data").string(), "--frames", "300", "--quiet"});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        EXPECT_EQ(ErrorLineProblem(r.err), "") << r.err;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    }
}

// A level with nothing walkable: its navigation mesh cannot be built. Whether loading refuses it
// or play meets it, the run fails with one line.
TEST(FaultedRun, SimFailsOnALevelWithoutANavigationMesh) {
    TempDir dir;
    nlohmann::json level = rl::test::SmallLevel(1, 1);
    auto& floor = level["children"][0]["children"][0];
    ASSERT_EQ(floor["name"], "Floor");
    floor["components"].erase(1);  // the NavMeshSource
    auto file = dir.Write("level.json", level.dump());
    auto script = dir.Write("s.txt", "30 click PlayButton\n");
    ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", (dir.path() / "t.jsonl").string(), "--data-dir",
                                  (dir.path() / "data").string(), "--level-file", file.string(), "--frames", "240", "--quiet"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(ErrorLineProblem(r.err), "") << r.err;
}

// Enemies whose template lacks the death animations: loading accepts them, and each death
// reports a fault of the data. The bot still plays and prints its line per level.
TEST(FaultedRun, PlayFailsWhenADataFaultIsReportedOnTheWay) {
    TempDir dir;
    fs::path resources = dir.path() / "resources";
    fs::copy(RIDGELINE_SOURCE_RESOURCES, resources, fs::copy_options::recursive);
    const fs::path soldier = resources / "templates" / "Soldier.json";
    nlohmann::json t = nlohmann::json::parse(rl::test::ReadAll(soldier));
    for (auto& c : t["components"])
        if (c["type"] == "Animator") {
            auto& states = c["fields"]["states"];
            states.erase(std::remove_if(states.begin(), states.end(),
                                        [](const nlohmann::json& s) { return s.get<std::string>().starts_with("die"); }),
                         states.end());
        }
    dir.Write("resources/templates/Soldier.json", t.dump(1));

    auto play = [&](const fs::path& res, const std::string& data) {
        return RunProgram({"play", "--headless", "--autoplay", "--level", "1", "--levels", "2", "--resources", res.string(),
                           "--data-dir", (dir.path() / data).string()});
    };
    ProgramResult clean = play(RIDGELINE_SOURCE_RESOURCES, "clean");
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");

    ProgramResult faulted = play(resources, "faulted");
    EXPECT_EQ(faulted.status, 1) << faulted.err;
    EXPECT_EQ(faulted.out, clean.out) << "the same levels are played, one line each";
    EXPECT_EQ(std::count(faulted.out.begin(), faulted.out.end(), '\n'), 2) << faulted.out;
    EXPECT_NE(faulted.err.find("CrossFade: unknown state \"die0"), std::string::npos) << faulted.err;
}

}  // namespace
