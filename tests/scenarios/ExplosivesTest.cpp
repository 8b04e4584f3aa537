// The traps of the bundled Level6: the minefield takes the soldier whose way crosses it, and a
// shot barrel takes the soldiers standing by it.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "health/BaseHealth.h"
#include "health/Explorer.h"
#include "platform/scene/Scene.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

TEST(Explosives, TheMinefieldAndABarrelClearTheFirstWave) {
    RunFixture f;
    f.options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level6.json";
    f.Start("1 call GameManager.TapToPlay\n");
    f.runner->RunTo(60 * 8);
    auto trace = f.Trace();
    // Nobody fired, yet one soldier is dead: he walked into the minefield.
    EXPECT_TRUE(EventsOf(trace, "hit").empty());
    ASSERT_EQ(EventsOf(trace, "death").size(), 1u);
    // The other two stand at their points by the barrels; a shot bursts the first barrel.
    GameObject* barrel = f.runner->scene()->FindByName("Barrel0");
    ASSERT_NE(barrel, nullptr);
    Vec3 at = barrel->transform().position() + Vec3{0, 0.8f, -0.4f};
    DamageInfo info(at, {0, 0, 1}, 80, nullptr, nullptr);
    barrel->SendMessageUpwards(BaseHealth::kHitMessage, std::any(info));
    f.runner->RunTo(f.runner->frame() + 2);
    trace = f.Trace();
    auto explode = EventsOf(trace, "explode");
    ASSERT_EQ(explode.size(), 1u);
    EXPECT_EQ(explode[0]["name"], "Barrel0");
    EXPECT_EQ(explode[0]["killed"], 2);
    EXPECT_EQ(EventsOf(trace, "death").size(), 3u);
    // The wave is cleared: the helicopter wave follows.
    f.runner->RunTo(f.runner->frame() + 60 * 2);
    EXPECT_EQ(EventsOf(f.Trace(), "copter").size(), 1u);
}

}  // namespace
}  // namespace rl::test
