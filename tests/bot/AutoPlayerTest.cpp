/*
 * Plays whole levels with the bot and judges the runs by what they leave behind: the printed
 * result lines and the trace of events. Autoplay sets up one run inside a temporary folder and
 * returns its printed text, and ParseTrace and EventsOf pick the events of one kind out of the
 * trace. Runs that are compared get a folder each, because the game's data and the output file
 * live there. Repeatability is checked by comparing whole texts, and behaviour by the order, time
 * and number of events.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/bot/RunAutoplay.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

// Runs the bot and returns what it printed.
std::string Autoplay(const TempDir& dir, int firstLevel, int levels, const std::string& trace = "",
                     const AutoPlayer::Profile& profile = AutoPlayer::Profile::Strong(),
                     const std::optional<std::filesystem::path>& levelFile = {}) {
    AutoplayOptions o;
    o.profile = profile;
    o.run.levelFile = levelFile;
    o.run.resources = RIDGELINE_SOURCE_RESOURCES;
    // Keeps the run's data inside the test's own folder, so a run starts without anything left by
    // another.
    o.run.dataDir = dir.path() / "data";
    o.run.tracePath = trace;
    o.firstLevel = firstLevel;
    o.levels = levels;
    auto out = dir.path() / "out.txt";
    std::FILE* f = std::fopen(out.c_str(), "w");
    EXPECT_EQ(RunAutoplay(o, f), 0);
    // Closing flushes the buffered output, so it must come before the file is read back.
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
        // Levels are numbered from 1 and the run starts at the first, so the line count doubles as
        // the expected level number.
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
    // Without this, two runs that wrote no trace would pass as equal.
    EXPECT_FALSE(sa.str().empty());
    EXPECT_EQ(sa.str(), sb.str());
    // The third level turns right, then left again.
    auto headings = EventsOf(ParseTrace(sa.str()), "heading");
    // Guards the indexing below.
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(headings[0]["direction"], "RIGHT");
    EXPECT_EQ(headings[0]["rotate"], 90);
    EXPECT_EQ(headings[1]["direction"], "UP");
    // The rotation is the heading itself, not the size of the turn: right gives 90 and the turn
    // back left gives 0 again.
    EXPECT_EQ(headings[1]["rotate"], 0);
}


// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Level 1 with a barrel between the two soldiers of its second stop: both stand within its blast.
std::filesystem::path BarrelLevel(const TempDir& dir) {
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/levels/Level1.json");
    nlohmann::json level = nlohmann::json::parse(in);
    // The barrel goes into the parsed copy as one more group at the top level; the bundled level
    // file stays as it is.
    level["children"].push_back({{"name", "Explosives"},
                                 {"children", {{{"template", "templates/Barrel"}, {"name", "Barrel0"}, {"position", {14.6, 0, 20.8}}}}}});
    auto file = dir.path() / "BarrelLevel.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << level.dump();
    return file;
}

TEST(AutoPlayer, TheStrongBotShootsABarrelWithTwoSoldiersInItsBlast) {
    TempDir dir;
    auto trace = (dir.path() / "t.jsonl").string();
    std::string out = Autoplay(dir, 1, 1, trace, AutoPlayer::Profile::Strong(), BarrelLevel(dir));
    EXPECT_NE(out.find(": WIN"), std::string::npos) << out;
    auto events = ParseTrace(ReadAll(trace));
    EXPECT_EQ(EventsOf(events, "explode").size(), 1u);
    // The blast, not two aimed shots each, kills the pair: they die in the same frame.
    auto deaths = EventsOf(events, "death");
    ASSERT_GE(deaths.size(), 5u);
    // Relies on three deaths coming before the pair, which makes the pair the fourth and fifth.
    EXPECT_EQ(deaths[3]["frame"], deaths[4]["frame"]);
}

TEST(AutoPlayer, TheHumanProfileIsSlowerButSeededAndDeterministic) {
    TempDir a, b, c;
    auto ta = (a.path() / "t.jsonl").string(), tb = (b.path() / "t.jsonl").string(), tc = (c.path() / "t.jsonl").string();
    const auto human = AutoPlayer::Profile::Human();
    std::string outA = Autoplay(a, 1, 1, ta, human), outB = Autoplay(b, 1, 1, tb, human);
    EXPECT_EQ(outA, outB);
    EXPECT_EQ(ReadAll(ta), ReadAll(tb));
    // Leaves the profile out and so plays as the strong bot, the yardstick for both comparisons
    // below.
    Autoplay(c, 1, 1, tc);
    // A quarter second of reaction and a swing past each target: his first hit comes later.
    auto firstHit = [](const std::string& t) {
        auto hits = EventsOf(ParseTrace(t), "hit");
        // A trace without hits gives -1, which fails both checks below instead of passing as a
        // very early hit.
        return hits.empty() ? -1.0 : hits[0]["t"].get<double>();
    };
    ASSERT_GT(firstHit(ReadAll(tc)), 0);
    EXPECT_GT(firstHit(ReadAll(ta)), firstHit(ReadAll(tc)) + 0.25);
    // He misses now and then: more shots per kill than the strong bot.
    auto shotsPerKill = [](const std::string& t) {
        auto events = ParseTrace(t);
        // Counting at least one death avoids dividing by zero: 12 shots and no death give 12.
        return double(EventsOf(events, "shot").size()) / double(std::max<size_t>(1, EventsOf(events, "death").size()));
    };
    EXPECT_GT(shotsPerKill(ReadAll(ta)), shotsPerKill(ReadAll(tc)));
}

TEST(AutoPlayer, ProfilesAreNamed) {
    EXPECT_EQ(AutoPlayer::Profile::Named("human")->name, "human");
    EXPECT_EQ(AutoPlayer::Profile::Named("strong")->name, "strong");
    // An unknown name yields an empty result, not a default profile.
    EXPECT_FALSE(AutoPlayer::Profile::Named("godlike"));
}

}  // namespace
}  // namespace rl::test
