// The fight on the bundled Level2: soldiers walk to their points, look, reload and fire bursts;
// cover keeps the player safe, standing up in the open gets him killed.
#include <gtest/gtest.h>

#include "support/RunFixture.h"

using namespace rl;
using namespace rl::test;

namespace {
// Runs Level2 headless from a short script and judges the fight by the recorded trace alone, not
// by live objects. RunLevel2 plays to a given frame, finishes the run and hands back the events,
// which outlive the fixture. StatesOfEnemy then reduces them to one soldier's states in order, so
// each test can compare how a fight begins.
std::vector<std::string> StatesOfEnemy(const std::vector<nlohmann::json>& trace, const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : EventsOf(trace, "enemy"))
        if (e["name"] == name) out.push_back(e["state"]);
    return out;
}

std::vector<nlohmann::json> RunLevel2(const std::string& script, int frames) {
    RunFixture f;
    f.options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level2.json";
    f.Start(script);
    f.runner->RunTo(frames);
    f.runner->Finish();
    return f.Trace();
}
}  // namespace

TEST(Fight, InCoverTheSoldiersFireOverThePlayer) {
    auto trace = RunLevel2("1 call GameManager.TapToPlay\n", 1500);
    using S = std::vector<std::string>;
    S soldier = StatesOfEnemy(trace, "Rifleman");
    ASSERT_GE(soldier.size(), 4u);
    // Only the opening four states are pinned; what follows may vary in length without failing the
    // test.
    EXPECT_EQ(S(soldier.begin(), soldier.begin() + 4), (S{"Patrol", "StandToLook", "Reload", "Shoot"}));
    S sniper = StatesOfEnemy(trace, "Sniper");
    ASSERT_GE(sniper.size(), 4u);
    // The sniper never walks: he starts at StandToLook and comes back to it after Shoot.
    EXPECT_EQ(S(sniper.begin(), sniper.begin() + 4), (S{"StandToLook", "Reload", "Shoot", "StandToLook"}));
    EXPECT_EQ(std::count(sniper.begin(), sniper.end(), "Patrol"), 0);
    int crouched = 0;
    for (auto& a : EventsOf(trace, "anim")) crouched += a["state"] == "hiding";
    EXPECT_GT(crouched, 0);
    for (auto& v : EventsOf(trace, "vitals")) EXPECT_EQ(v["hp"], 100.0);
    EXPECT_EQ(StatesOf(trace).back(), "COVER");
}

TEST(Fight, StandingInTheOpenTheBurstsKillThePlayer) {
    // The press at frame 200 is never released, so the player stays exposed until he dies.
    auto trace = RunLevel2("1 call GameManager.TapToPlay\n200 down 100 600\n", 2400);
    auto vitals = EventsOf(trace, "vitals");
    ASSERT_GE(vitals.size(), 3u);
    for (size_t i = 1; i < vitals.size(); ++i) EXPECT_LT(vitals[i]["hp"], vitals[i - 1]["hp"]);
    EXPECT_EQ(vitals.back()["hp"], 0.0);
    auto states = EventsOf(trace, "state");
    ASSERT_EQ(states.back()["value"], "DEAD");
    long long dead = states.back()["frame"];
    // Stays -1 if the loss screen never shows, which makes the difference below negative and fails
    // the check.
    long long lose = -1;
    for (auto& s : EventsOf(trace, "screen"))
        if (s["name"] == "lose" && s.value("shown", false)) lose = s["frame"];
    // 120 frames are 2 s at 60 frames per second.
    EXPECT_EQ(lose - dead, 120);
    // Frozen after the death: no soldier changes state any more.
    for (auto& e : EventsOf(trace, "enemy")) EXPECT_LE(e["frame"].get<long long>(), dead);
}
