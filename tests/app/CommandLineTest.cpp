// The command line: `check` over the bundled data, and `sim` refusing bad level files with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

using rl::test::ProgramResult;
using rl::test::RunProgram;

// Runs the program with real arguments and judges it by its exit status, its error output and the
// trace it writes. Success is status 0, and for the check command also an empty error output; a
// refused level is status 1 with a single line. The sim tests keep their script, trace and data
// folder in a TempDir of their own, so runs leave nothing behind for each other.
TEST(CommandLine, CheckPassesOnTheBundledResources) {
    ProgramResult r = RunProgram({"check", RIDGELINE_SOURCE_RESOURCES});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, SimRefusesABadLevelFileWithOneLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"not JSON", "{\"name\": \"L\", ", "not valid JSON"},
        {"unknown field", R"({"name":"L","components":[{"type":"GameLevelData","fields":{"bogus":1}}]})", "unknown field \"bogus\""},
        {"no level on the root", R"({"name":"L"})", "no GameLevelData"},
        {"breaks a rule", R"({"name":"L","components":[{"type":"GameLevelData","fields":{"playerHP":100}}]})", "levelSegmentList"},
        {"template outside the folder",
         R"({"name":"L","components":[{"type":"GameMenu","fields":{"coinEffect":{"template":"../../etc/passwd"}}}]})",
         "leaves the resources folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rl::test::TempDir dir;
        auto level = dir.Write("bad.json", c.text);
        // The script is a valid one, which leaves the level file as the only reason for the run to
        // be refused.
        auto script = dir.Write("s.txt", "1 call GameManager.TapToPlay\n");
        ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", (dir.path() / "t.jsonl").string(), "--level-file",
                        level.string(), "--data-dir", (dir.path() / "data").string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("bad.json"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        // Counting newlines catches a second report of the same fault as well as a line that is
        // not ended.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(CommandLine, SimWritesATraceThatEndsWithEnd) {
    rl::test::TempDir dir;
    // The first line is a comment that the script reader must pass over. The click comes at frame
    // 10 of 30, which leaves time for the change to PLAYER_MOVING to reach the trace.
    auto script = dir.Write("s.txt", "# start the run\n10 click PlayButton\n");
    auto trace = dir.path() / "t.jsonl";
    ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", trace.string(), "--frames", "30", "--data-dir",
                    (dir.path() / "data").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text;
    {
        std::ifstream in(trace);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Matching at position 0 makes the scene event the very first thing in the trace, ahead of
    // other events of frame 0.
    EXPECT_EQ(text.rfind("{\"frame\":0,\"t\":0.0000,\"event\":\"scene\",\"name\":\"main\"}", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("\"value\":\"PLAYER_MOVING\""), std::string::npos);
    // Frames are numbered from 0, so a run of 30 frames still has lines stamped 30.
    EXPECT_NE(text.find("{\"frame\":30,"), std::string::npos);
    EXPECT_NE(text.find("\"event\":\"end\",\"frames\":30"), std::string::npos);
}
