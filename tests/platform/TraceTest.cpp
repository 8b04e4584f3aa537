// The trace: lines kept in memory follow the kept events; the file still gets every line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log/Trace.h"
#include "support/TempDir.h"

using namespace rl;

TEST(Trace, KeepOnlyKeepsTheNamedEventsAndTheFileGetsEveryLine) {
    test::TempDir dir;
    const std::string path = (dir.path() / "t.jsonl").string();
    std::string kept;
    {
        // The inner scope ends the trace before the file is read back, so the text is copied into
        // `kept`, which outlives it.
        Trace trace(path);
        trace.KeepLines(true);
        trace.KeepOnly({"death", "load"});
        // One clock setting stamps each line emitted until the next: load and log both carry frame
        // 3 and 0.0500, death and store frame 4.
        trace.SetClock(3, 0.05);
        trace.Emit("load", {{"level", 7}});
        trace.Emit("log", {{"line", "x"}});
        trace.SetClock(4, 0.0667);
        trace.Emit("death", {{"who", "Soldier"}});
        trace.Emit("store", {{"key", "coin"}, {"value", 5}});
        kept = trace.lines();
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    // The newline is a separate ordinary literal because a raw string would keep the backslash and
    // the n as two characters.
    const std::string load = R"({"frame":3,"t":0.0500,"event":"load","level":7})" "\n";
    const std::string death = R"({"frame":4,"t":0.0667,"event":"death","who":"Soldier"})" "\n";
    EXPECT_EQ(kept, load + death);
    EXPECT_EQ(all.str(), load + R"({"frame":3,"t":0.0500,"event":"log","line":"x"})" "\n" + death +
                             R"({"frame":4,"t":0.0667,"event":"store","key":"coin","value":5})" "\n");

    Trace memoryOnly;  // no file: every line is kept unless told otherwise
    memoryOnly.KeepLines(true);
    // With no SetClock before it, the line shows frame 0 and time 0.0000, and without fields it
    // ends after the event name.
    memoryOnly.Emit("log");
    EXPECT_EQ(memoryOnly.lines(), R"({"frame":0,"t":0.0000,"event":"log"})" "\n");
}
