#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/lib/bot/RunAutoplay.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

// Runs the bot and returns what it printed.
std::string Autoplay(const TempDir& dir, int firstLevel, int levels, const std::string& trace = "") {
    AutoplayOptions o;
    o.run.resources = RIDGELINE_SOURCE_RESOURCES;
    o.run.dataDir = dir.path() / "data";
    o.run.tracePath = trace;
    o.firstLevel = firstLevel;
    o.levels = levels;
    auto out = dir.path() / "out.txt";
    std::FILE* f = std::fopen(out.c_str(), "w");
    EXPECT_EQ(RunAutoplay(o, f), 0);
    std::fclose(f);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AutoPlayer, PlaysTheBundledLevelsOneToThreeAndWinsAtLeastTwo) {
    TempDir dir;
    std::string out = Autoplay(dir, 1, 3);
    std::istringstream lines(out);
    std::string line;
    int n = 0, wins = 0;
    while (std::getline(lines, line)) {
        ++n;
        EXPECT_EQ(line.rfind("level " + std::to_string(n) + ":", 0), 0u) << line;
        wins += line.find(": WIN") != std::string::npos;
    }
    EXPECT_EQ(n, 3) << out;
    EXPECT_GE(wins, 2) << out;
}

TEST(AutoPlayer, TheSameSeedPlaysTheSameRun) {
    TempDir a, b;
    auto ta = (a.path() / "t.jsonl").string(), tb = (b.path() / "t.jsonl").string();
    std::string outA = Autoplay(a, 3, 1, ta), outB = Autoplay(b, 3, 1, tb);
    EXPECT_EQ(outA, outB);
    std::ifstream fa(ta), fb(tb);
    std::stringstream sa, sb;
    sa << fa.rdbuf();
    sb << fb.rdbuf();
    EXPECT_FALSE(sa.str().empty());
    EXPECT_EQ(sa.str(), sb.str());
    // The third level turns right, then left again.
    auto headings = EventsOf(ParseTrace(sa.str()), "heading");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0]["direction"], "RIGHT");
    EXPECT_EQ(headings[0]["rotate"], 90);
    EXPECT_EQ(headings[1]["direction"], "UP");
    EXPECT_EQ(headings[1]["rotate"], 0);
}

}  // namespace
}  // namespace rl::test
