// The bundled helicopter level played by the bot: the first wave at the stop, then a helicopter
// that brings three more soldiers; the bot may shoot them on board or after they land.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/lib/bot/AutoPlayer.h"
#include "support/BotRun.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

TEST(Copter, TheHelicopterLevelIsWonAfterItsDrop) {
    RunFixture f;
    f.options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level6.json";
    f.Start();
    AutoPlayer bot(*f.runner);
    std::optional<AutoPlayer::LevelResult> result = PlayLevel(*f.runner, bot, 300);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result, "WIN");
    // Riders shot on board end the level before the rope is hidden; the flight goes on regardless.
    f.runner->RunTo(f.runner->frame() + 60 * 12);
    auto trace = f.Trace();
    std::vector<std::string> phases;
    for (auto& c : EventsOf(trace, "copter")) phases.push_back(c["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"approach", "drop", "leave"}));
    int riders = 0;
    for (auto& s : EventsOf(trace, "spawn")) riders += s["type"] == "SodierFromCop";
    EXPECT_EQ(riders, 3);
    EXPECT_EQ(EventsOf(trace, "death").size(), EventsOf(trace, "spawn").size());
}

}  // namespace
}  // namespace rl::test
