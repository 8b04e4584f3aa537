// `check` of a level: the one-line report of what it holds, and the enemy points its soldiers
// cannot use flagged as faults that name the file and the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

using rl::test::ProgramResult;
using rl::test::RunProgram;

namespace {

// Runs the check command on level files and reads both outputs: the summary line on standard
// output and the faults on standard error. WithPoint changes the Yard fixture in memory and Check
// writes the result to a temporary folder, so the fixture on disk stays as it is. The last two
// tests use bundled levels instead, one of them edited in the same way and then the whole folder
// at once.
const std::string kFixture = std::string(RIDGELINE_SOURCE_RESOURCES) + "/../tests/level/fixtures/Yard.json";

nlohmann::json Fixture() {
    std::ifstream in(kFixture);
    return nlohmann::json::parse(in);
}

// The fixture with one child of Segment0/Wave0 moved.
nlohmann::json WithPoint(const std::string& name, const nlohmann::json& position) {
    // The wave is found by position, as the first child of Segment0, so the fixture must keep it
    // there. A name that matches no point returns the level unchanged, and the case then fails
    // because check finds nothing wrong.
    nlohmann::json level = Fixture();
    for (auto& seg : level["children"])
        if (seg.value("name", "") == "Segment0")
            for (auto& p : seg["children"][0]["children"])
                if (p["name"] == name) p["position"] = position;
    return level;
}

ProgramResult Check(rl::test::TempDir& dir, const nlohmann::json& level) {
    // The expected lines contain this file name, so it has to stay Yard.json. The resources folder
    // is passed separately because the level is written outside it.
    auto file = dir.Write("Yard.json", level.dump(1));
    return RunProgram({"check", file.string(), "--resources", RIDGELINE_SOURCE_RESOURCES});
}

}  // namespace

TEST(LevelReport, ACleanLevelIsSummedUpOnOneLine) {
    rl::test::TempDir dir;
    ProgramResult r = Check(dir, Fixture());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The newline in the expected text ends the summary after the soldiers, so another enemy type
    // listed behind them would fail the match.
    EXPECT_NE(r.out.find("Yard.json: forest, run, 1 stop, 1 wave; enemies: 2 Soldier\n"), std::string::npos) << r.out;
}

TEST(LevelReport, PointsSoldiersCannotUseAreFaultsNamingFileAndPoint) {
    struct Case {
        const char* name;
        const char* object;
        nlohmann::json position;
        const char* expect;
    };
    // Being off the mesh is a fault of the moved point itself. The pen has floor of its own but no
    // way out, so a spawn point moved there is on the mesh, and the fault is reported for the
    // patrol point that Spawn1 cannot reach.
    const Case cases[] = {
        {"patrol point inside a wall", "Point1", {-5, 0, 20}, "patrol point Segment0/Wave0/Point1 at (-5, 0, 20) is off the navigation mesh"},
        {"patrol point beyond the floor", "Point0", {0, 0, 45}, "patrol point Segment0/Wave0/Point0 at (0, 0, 45) is off the navigation mesh"},
        {"patrol point in a walled pen", "Point1", {10, 0, 20},
         "patrol point Segment0/Wave0/Point1 at (10, 0, 20) cannot be reached from Segment0/Wave0/Spawn0"},
        {"spawn point beyond the floor", "Spawn1", {3, 0, 50}, "spawn point Segment0/Wave0/Spawn1 at (3, 0, 50) is off the navigation mesh"},
        {"spawn point in a walled pen", "Spawn1", {10, 0, 20},
         "patrol point Segment0/Wave0/Point0 at (-3, 0, 16) cannot be reached from Segment0/Wave0/Spawn1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rl::test::TempDir dir;
        ProgramResult r = Check(dir, WithPoint(c.object, c.position));
        EXPECT_EQ(r.status, 1);
        // Looks for the line anywhere in the output, because one moved point may cause more than
        // one fault.
        EXPECT_NE(r.err.find("Yard.json: " + std::string(c.expect) + "\n"), std::string::npos) << r.err;
    }
}

TEST(LevelReport, AHelicopterDropOffTheFloorIsOneFault) {
    // The bundled helicopter level with the helicopter stopping beyond the end of the floor.
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/levels/Level6.json");
    nlohmann::json level = nlohmann::json::parse(in);
    // The helicopter's parts are moved through its overrides. It stops at a height of 12, yet the
    // fault names (2, 0, 80): the drop is judged at height 0 below the stop.
    for (auto& child : level["children"])
        if (child.value("name", "") == "Heli") child["overrides"]["StopPos"]["position"] = {2, 12, 80};
    rl::test::TempDir dir;
    auto file = dir.Write("Drop.json", level.dump(1));
    ProgramResult r = RunProgram({"check", file.string(), "--resources", RIDGELINE_SOURCE_RESOURCES});
    EXPECT_EQ(r.status, 1);
    // Compares the whole output, so a second fault from the same drop would fail here.
    EXPECT_EQ(r.err, file.string() + ": the helicopter's drop under Heli/StopPos at (2, 0, 80) is off the navigation mesh\n");
}

TEST(LevelReport, BundledLevelsAreCleanAndEachReported) {
    ProgramResult r = RunProgram({"check", std::string(RIDGELINE_SOURCE_RESOURCES) + "/levels", "--resources", RIDGELINE_SOURCE_RESOURCES});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        // With the extension in the text, Level1 cannot be satisfied by the line for Level10.
        EXPECT_NE(r.out.find("Level" + std::to_string(n) + ".json: "), std::string::npos) << r.out;
    }
    EXPECT_NE(r.out.find("desert, vehicle, 1 stop,"), std::string::npos) << r.out;
}
