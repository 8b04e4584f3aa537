// Determinism: a headless run is a function of its data, script and seed. The same run twice,
// in-process and through the program, gives the same trace byte for byte; another seed changes
// the trace exactly where the game draws random numbers (here: soldiers of a wave beyond its
// patrol points pick a point at random) and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hardening/HardeningSupport.h"
#include "support/RunFixture.h"

namespace fs = std::filesystem;
using rl::test::ProgramResult;
using rl::test::RunProgram;
using rl::test::TempDir;

namespace {

// Starts a level, then lets the soldier reach his stop and the wave fight for a while.
const char* kScript =
    "30 click PlayButton\n"
    "200 down 640 360\n"
    "215 move 30 -10\n"
    "230 up\n"
    "400 tap 900 300\n";
constexpr long long kFrames = 600;

std::string PlayInProcess(uint64_t seed, const std::optional<fs::path>& levelFile = {}) {
    rl::test::RunFixture run;
    run.options.seed = seed;
    run.options.levelFile = levelFile;
    run.Start(kScript);
    if (!run.runner) return "";
    run.runner->RunTo(kFrames);
    run.runner->Finish();
    return run.runner->trace().lines();
}

std::string PlayProgram(uint64_t seed, const std::optional<fs::path>& levelFile = {}) {
    TempDir dir;
    auto script = dir.Write("play.txt", kScript);
    fs::path trace = dir.path() / "t.jsonl";
    std::vector<std::string> args = {"sim", "--script", script.string(), "--trace", trace.string(), "--data-dir",
                                     (dir.path() / "data").string(), "--frames", std::to_string(kFrames),
                                     "--seed", std::to_string(seed), "--quiet"};
    if (levelFile) args.insert(args.end(), {"--level-file", levelFile->string()});
    ProgramResult r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return rl::test::ReadAll(trace);
}

// The first line where two traces differ, for failure messages.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    size_t start = a.rfind('\n', i);
    start = start == std::string::npos ? 0 : start + 1;
    return "first:  " + a.substr(start, a.find('\n', i) - start) + "\nsecond: " + b.substr(start, b.find('\n', i) - start);
}

TEST(Determinism, BundledLevelPlaysIdenticallyInProcessAndThroughTheProgram) {
    const std::string first = PlayInProcess(7);
    ASSERT_NE(first.find("\"event\":\"load\""), std::string::npos) << "the run must reach a level";
    const std::string second = PlayInProcess(7);
    EXPECT_TRUE(first == second) << FirstDifference(first, second);
    const std::string program = PlayProgram(7);
    EXPECT_TRUE(program == PlayProgram(7)) << "two program runs differ";
    EXPECT_TRUE(program == first) << "program and in-process runs differ:\n" << FirstDifference(program, first);
}

class CrowdedWave : public testing::Test {
protected:
    // Four soldiers: with two patrol points, two of them pick theirs at random; with four, none does.
    fs::path Level(int patrols) { return dir_.Write("level" + std::to_string(patrols) + ".json", rl::test::SmallLevel(4, patrols).dump()); }
    TempDir dir_;
};

TEST_F(CrowdedWave, SameSeedSameTrace) {
    fs::path level = Level(2);
    const std::string a = PlayInProcess(3, level);
    ASSERT_NE(a.find("\"event\":\"spawn\""), std::string::npos) << "the wave must spawn";
    EXPECT_TRUE(a == PlayInProcess(3, level)) << FirstDifference(a, PlayInProcess(3, level));
    EXPECT_TRUE(a == PlayProgram(3, level)) << FirstDifference(a, PlayProgram(3, level));
}

TEST_F(CrowdedWave, AnotherSeedChangesWhereSoldiersGo) {
    fs::path level = Level(2);
    const std::string one = PlayInProcess(1, level), three = PlayInProcess(3, level);
    EXPECT_FALSE(one == three) << "seeds 1 and 3 send the extra soldiers to different patrol points";
    // The runs agree until the soldiers set off for their points, and first differ on what a soldier does.
    size_t same = 0;
    while (same < one.size() && same < three.size() && one[same] == three[same]) ++same;
    EXPECT_NE(one.substr(0, same).find("\"state\":\"Patrol\""), std::string::npos) << FirstDifference(one, three);
    const std::string parted = FirstDifference(one, three);
    EXPECT_TRUE(parted.find("\"event\":\"anim\"") != std::string::npos || parted.find("\"event\":\"enemy\"") != std::string::npos)
        << parted;
}

TEST_F(CrowdedWave, SeedIsIrrelevantWhenNothingIsDrawn) {
    fs::path level = Level(4);
    const std::string one = PlayInProcess(1, level);
    for (uint64_t seed : {2, 3, 5}) EXPECT_TRUE(one == PlayInProcess(seed, level)) << seed << "\n" << FirstDifference(one, PlayInProcess(seed, level));
}

}  // namespace
