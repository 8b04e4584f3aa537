// Input scripts are bounded: a regular file of at most 8 MiB with no action after frame
// 1,000,000, and `sim --frames` / `screenshot --frame` within the same frame bound. Anything else
// is refused at once with one line, never read without end, waited on, or played for hours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "support/ErrorLine.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

using rl::InputScript;
using rl::test::ErrorLineProblem;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

// Comment text of exactly `bytes` bytes.
std::string Filler(size_t bytes) {
    std::string line = "# " + std::string(61, '-') + "\n";  // 64 bytes
    std::string s;
    s.reserve(bytes);
    while (s.size() + line.size() <= bytes) s += line;
    // The loop stops when another whole line would not fit, so at most 63 bytes are left and they
    // become one comment line without a line break. For 8388609 bytes that is 131072 full lines
    // and a single '#'. A remainder of zero adds nothing.
    s += std::string(bytes - s.size(), '#');
    return s;
}

// Parses in-process, so the bound is checked apart from file handling. The rows sit on both edges
// of the range, then reach the largest signed 64-bit value and a number too long for 64 bits,
// which must give the same range message as a plain 1000001.
TEST(ScriptBounds, FramesUpToTheBoundAreAccepted) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"0 up\n", true},
        {"1000000 up\n", true},
        {"1000001 up\n", false},
        {"1000000000 up\n", false},
        {"9223372036854775807 up\n", false},
        {"99999999999999999999999 up\n", false},
        {"-1 up\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = InputScript::Parse(c.text, "s.txt");
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find("from 0 to 1000000"), std::string::npos) << r.error;
        }
    }
}

TEST(ScriptBounds, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo";
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so this case ends in time only if the file's type is checked before a blocking open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto overSize = dir.Write("over.txt", Filler(InputScript::kMaxBytes + 1));
    const auto lateFrame = dir.Write("late.txt", "1000001 up\n");
    const auto hugeFrame = dir.Write("huge.txt", "10 up\n1000000000 tap 1 1\n");
    struct Case {
        const char* name;
        std::string path, expect;
    };
    const Case cases[] = {
        {"an endless device", "/dev/zero", "not a regular file"},
        {"a pipe nobody writes to", fifo.string(), "not a regular file"},
        {"a folder", dir.path().string(), "not a regular file"},
        {"a missing file", (dir.path() / "none.txt").string(), "cannot open the file"},
        {"one byte over 8 MiB", overSize.string(), "file too large (8388609 bytes, the limit is 8388608)"},
        {"a frame past the bound", lateFrame.string(), "late.txt:1: expected a frame number from 0 to 1000000"},
        {"a frame a thousand times past it", hugeFrame.string(), "huge.txt:2: expected a frame number from 0 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A script that is waited on or read without end is killed after 30 s and fails here.
        ProgramResult r = RunProgram({"sim", "--script", c.path, "--trace", (dir.path() / "t.jsonl").string(), "--data-dir",
                                      (dir.path() / "data").string()},
                                     30);
        // A refused script exits with 1, while a bad count on the command line exits with 2, as
        // the last test expects.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(ErrorLineProblem(r.err), "") << r.err;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    }
}

TEST(ScriptBounds, AScriptOfExactly8MiBIsPlayed) {
    TempDir dir;
    const std::string action = "5 tap 640 360\n";
    // The filler ends in an unfinished comment line, so the added line break is what keeps the
    // action from becoming part of that comment. The action takes 14 bytes and the break 1, which
    // leaves 8388593 for the filler.
    const auto script = dir.Write("full.txt", Filler(InputScript::kMaxBytes - action.size() - 1) + "\n" + action);
    ASSERT_EQ(std::filesystem::file_size(script), InputScript::kMaxBytes);
    ProgramResult r = RunProgram({"sim", "--script", script.string(), "--trace", (dir.path() / "t.jsonl").string(), "--data-dir",
                                  (dir.path() / "data").string(), "--frames", "10", "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(ScriptBounds, FrameCountsOnTheCommandLineShareTheBound) {
    TempDir dir;
    // A valid script, so that the frame count is the one thing left to refuse.
    const auto script = dir.Write("s.txt", "1 up\n");
    const auto out = dir.path() / "o.png";
    const std::vector<std::vector<std::string>> cases = {
        {"sim", "--script", script.string(), "--frames", "1000001"},
        {"sim", "--script", script.string(), "--frames", "1000000000"},
        {"sim", "--script", script.string(), "--frames", "-5"},
        {"screenshot", "--out", out.string(), "--frame", "1000001"},
    };
    for (const auto& args : cases) {
        // Every row keeps its option at index 3 and the value at index 4; a new row must do the
        // same, or this reads the wrong entries or past the end.
        SCOPED_TRACE(args[3] + " " + args[4]);
        ProgramResult r = RunProgram(args, 30);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(ErrorLineProblem(r.err), "") << r.err;
        EXPECT_NE(r.err.find("not in range 0 to 1000000"), std::string::npos) << r.err;
    }
}

}  // namespace
