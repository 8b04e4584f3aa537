#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include "app/lib/bot/AutoPlayer.h"
#include "support/BotRun.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

std::vector<std::string> Dedup(const std::vector<std::string>& states) {
    std::vector<std::string> out;
    for (auto& s : states)
        if (out.empty() || out.back() != s) out.push_back(s);
    return out;
}

// A level won by shooting: the bot presses, drags and releases through the input layer only.
TEST(Shooting, ARunLevelIsWonByThePlayersShots) {
    RunFixture f;
    f.WriteStore(R"({"CurrentLevel": 2, "Coin": 40})");
    f.Start();
    AutoPlayer bot(*f.runner);
    std::optional<AutoPlayer::LevelResult> result = PlayLevel(*f.runner, bot, 300);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result, "WIN");
    auto trace = f.Trace();
    auto states = Dedup(StatesOf(trace));
    ASSERT_GE(states.size(), 6u);
    EXPECT_EQ(states[0], "READY");
    EXPECT_EQ(states[1], "PLAYER_MOVING");
    EXPECT_EQ(states[2], "SUPPLY");
    EXPECT_EQ(states[3], "COVER");
    EXPECT_EQ(states[4], "SHOOTING");
    EXPECT_EQ(states.back(), "WIN");
    // Every kill follows a shot of the player's gun that struck the enemy.
    auto deaths = EventsOf(trace, "death");
    EXPECT_EQ(static_cast<int>(deaths.size()), result->kills);
    EXPECT_GE(deaths.size(), 1u);
    EXPECT_EQ(deaths.size(), EventsOf(trace, "spawn").size());  // every enemy of the level
    int struck = 0;
    for (auto& s : EventsOf(trace, "shot")) struck += !s["hit"].is_null();
    EXPECT_GE(struck, static_cast<int>(deaths.size()));
    EXPECT_EQ(EventsOf(trace, "log").size(), static_cast<size_t>(struck));
    // The win screen 2 s after the win, the reward paid and the next level stored.
    double winAt = -1, screenAt = -1;
    for (auto& j : trace) {
        if (j["event"] == "state" && j["value"] == "WIN") winAt = j["t"];
        if (j["event"] == "screen" && j.value("name", "") == "win" && j.value("shown", false)) screenAt = j["t"];
    }
    ASSERT_GE(winAt, 0);
    EXPECT_NEAR(screenAt - winAt, 2.0, 1e-3);
    EXPECT_EQ(f.runner->store().GetInt("Coin"), 240);
    EXPECT_EQ(f.runner->store().GetInt("CurrentLevel"), 3);
}

// A hand-written script: the soldier stands up at his first stop and never aims.
TEST(Shooting, StandingUpWithoutAimingEndsInDeath) {
    RunFixture f;
    f.WriteStore(R"({"CurrentLevel": 3})");
    f.Start("30 click PlayButton\n240 down 900 300\n");
    f.runner->RunTo(60 * 60);
    auto states = Dedup(StatesOf(f.Trace()));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "DEAD");
    EXPECT_EQ(f.runner->store().GetInt("CurrentLevel"), 3);
}

}  // namespace
}  // namespace rl::test

// A run recorded from the bot (`ridgeline play --headless --autoplay --level 1 --levels 1 --record
// resources/scripts/level1-win.txt`) replays through the script reader to the same win. When the
// game's behaviour changes on purpose, record it again.
TEST(Shooting, ARecordedScriptReplaysLevelOneToAWin) {
    rl::test::RunFixture f;
    std::ifstream in(std::string(RIDGELINE_SOURCE_RESOURCES) + "/scripts/level1-win.txt");
    std::string script((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(script.empty());
    f.Start(script);
    f.runner->RunTo(1300);
    auto trace = f.Trace();
    auto states = rl::test::StatesOf(trace);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "WIN");
    EXPECT_EQ(rl::test::EventsOf(trace, "death").size(), 5u);
    EXPECT_FALSE(rl::test::EventsOf(trace, "hit").empty());
    EXPECT_EQ(f.runner->store().GetInt("CurrentLevel"), 2);
}
