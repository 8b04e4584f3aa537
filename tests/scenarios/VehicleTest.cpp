// The bundled vehicle level played by the bot through the input layer: every enemy, armed cars
// included, falls to the vehicle-mounted gun.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/lib/bot/AutoPlayer.h"
#include "support/BotRun.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

TEST(Vehicle, TheVehicleLevelIsWonFromTheVehicleGun) {
    RunFixture f;
    f.options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level5.json";
    f.Start();
    AutoPlayer bot(*f.runner);
    std::optional<AutoPlayer::LevelResult> result = PlayLevel(*f.runner, bot, 240);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result, "WIN");
    auto trace = f.Trace();
    auto load = EventsOf(trace, "load");
    ASSERT_EQ(load.size(), 1u);
    EXPECT_EQ(load[0]["kind"], "PLAYER_CAR");
    // The run never leaves the vehicle: no walk, no supply stop.
    for (auto& s : StatesOf(trace)) {
        EXPECT_NE(s, "PLAYER_MOVING");
        EXPECT_NE(s, "SUPPLY");
    }
    auto deaths = EventsOf(trace, "death");
    EXPECT_EQ(deaths.size(), EventsOf(trace, "spawn").size());
    int cars = 0, carsSpawned = 0;
    for (auto& d : deaths) cars += d["type"] == "CarWithGun";
    for (auto& s : EventsOf(trace, "spawn")) carsSpawned += s["type"] == "CarWithGun";
    EXPECT_GE(carsSpawned, 3);
    EXPECT_EQ(cars, carsSpawned);
    // Every struck shot wrote its diagnostic line, and the cars fired back at the soldier on the vehicle.
    int struck = 0;
    for (auto& s : EventsOf(trace, "shot")) struck += !s["hit"].is_null();
    EXPECT_GE(struck, static_cast<int>(deaths.size()));
    EXPECT_EQ(EventsOf(trace, "log").size(), static_cast<size_t>(struck));
    auto vitals = EventsOf(trace, "vitals");
    ASSERT_FALSE(vitals.empty());
    EXPECT_LT(vitals.back()["hp"].get<double>(), vitals.front()["hp"].get<double>());
}

}  // namespace
}  // namespace rl::test
