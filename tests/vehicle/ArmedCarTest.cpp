// The armed car and its health: the reload-and-fire cycle, the damage stages, the wreck, and the
// death report that opens the next wave.
#include <gtest/gtest.h>

#include <any>

#include "enemies/ProjectileEnemy.h"
#include "health/CarHealth.h"
#include "platform/physics/Collider.h"
#include "vehicle/VehicleRun.h"

namespace rl::test {
namespace {

CarHealth& HealthOf(CarWithGun& car) { return *car.transform().Find("Body")->gameObject().GetComponent<CarHealth>(); }

void Hit(CarHealth& h, float damage) {
    DamageInfo info({0, 1, 0}, {0, 0, 1}, damage, nullptr, nullptr);
    h.gameObject().SendMessageUpwards(BaseHealth::kHitMessage, std::any(info));
}

std::vector<nlohmann::json> StatesOfCar(const std::vector<nlohmann::json>& trace) {
    std::vector<nlohmann::json> out;
    for (auto& e : EventsOf(trace, "enemy"))
        if (e["name"] == "ArmedCar") out.push_back(e);
    return out;
}

// The first burst a reload time after activation, then one every reload + shooting time; the
// player's death does not stop it.
TEST(ArmedCar, ReloadsAndFiresBurstsEvenAfterThePlayersDeath) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    CarWithGun& car = *f.Cars().at(0);
    EXPECT_FLOAT_EQ(car.timeReloadMax, car.enemyWeapon->timeReload);
    EXPECT_FLOAT_EQ(car.timeShooting, car.enemyWeapon->shootTimeLenght);
    f.game().SetGameState(GameManager::GAME_STATE::DEAD);
    f.Run(60 * 9);
    auto states = StatesOfCar(f.Trace());
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(states[0]["state"], "Reload");
    ASSERT_FLOAT_EQ(car.timeReloadMax, 2.5f);
    ASSERT_FLOAT_EQ(car.timeShooting, 1.2f);
    const long long reload = 150, shoot = 72;
    // The start tap activates the car in frame 1, and the car's tick of that frame counts.
    EXPECT_EQ(states[0]["frame"], 1);
    for (size_t i = 1; i < states.size(); ++i) {
        bool shooting = i % 2 == 1;
        EXPECT_EQ(states[i]["state"], shooting ? "Shoot" : "Reload") << i;
        long long gap = states[i]["frame"].get<long long>() - states[i - 1]["frame"].get<long long>();
        EXPECT_EQ(gap, (shooting ? reload : shoot) - (i == 1 ? 1 : 0)) << i;
    }
    // The car faces the soldier, tilted as needed.
    Vec3 to = (f.game().player->transform().position() - car.transform().position()).Normalized();
    EXPECT_NEAR(Dot(car.transform().forward(), to), 1.0f, 1e-4);
}

// The first wave exists from the level's start; its cars hold fire until the run starts.
TEST(ArmedCar, HoldsFireWhileTheStartMenuShows) {
    VehicleRun f;
    f.Start("");
    f.Run(60 * 6);
    for (auto& s : StatesOfCar(f.Trace())) EXPECT_NE(s["state"], "Shoot");
    std::vector<ProjectileEnemy*> shots;
    f.scene().FindObjectsOfType(shots);
    EXPECT_TRUE(shots.empty());
}

struct StageCase {
    const char* name;
    std::vector<float> hitsAsShareOfTotal;
    bool stage1, stage2, dead;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }
class DamageStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(DamageStages, TheStagesFollowTheHitPointsDownwards) {
    const StageCase& c = GetParam();
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    CarWithGun& car = *f.Cars().at(0);
    CarHealth& h = HealthOf(car);
    for (float share : c.hitsAsShareOfTotal) Hit(h, share * h.totalHealth);
    EXPECT_EQ(h.fxDamage1->activeSelf(), c.stage1);
    EXPECT_EQ(h.fxDamage2->activeSelf(), c.stage2);
    EXPECT_EQ(h.dead, c.dead);
    EXPECT_EQ(h.fxDead->activeSelf(), c.dead);
    EXPECT_EQ(h.carMesh->activeSelf(), !c.dead);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, DamageStages,
    ::testing::Values(StageCase{"to_70_percent_shows_nothing", {0.3f}, false, false, false},
                      StageCase{"to_60_percent_first_stage", {0.4f}, true, false, false},
                      StageCase{"to_30_percent_swaps_for_the_second", {0.4f, 0.3f}, false, true, false},
                      StageCase{"one_hit_to_20_percent_skips_the_first", {0.8f}, false, true, false},
                      StageCase{"to_exactly_0_kills", {0.4f, 0.3f, 0.3f}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArmedCar, DeathReportsOnceSwapsTheBodyForTheWreckAndRemovesTheCar) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    CarWithGun& car = *f.Cars().at(0);
    Ref<GameObject> root(&car.gameObject());
    CarHealth& h = HealthOf(car);
    int before = f.level().currentEnemyInSegment;
    size_t alive = f.level().enemyControlList.size();
    Hit(h, h.totalHealth);
    Hit(h, h.totalHealth);  // a hit on the wreck changes nothing
    car.Dead();             // nor does a second report straight to the car
    EXPECT_EQ(car.currentState, EnemyBase::ENEMY_STATE::Die);
    EXPECT_EQ(f.level().currentEnemyInSegment, before - 1);
    EXPECT_EQ(f.level().enemyControlList.size(), alive - 1);
    EXPECT_FALSE(h.boxCollider->GetComponent<Collider>()->enabled());
    auto deaths = EventsOf(f.Trace(), "death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["type"], "CarWithGun");
    EXPECT_EQ(f.Plays("sounds/car_explosion").size(), 1u);
    GameObject* fx = f.scene().FindByName("ExplosionCar");
    ASSERT_NE(fx, nullptr);
    Ref<GameObject> effect(fx);
    EXPECT_NEAR(Distance(fx->transform().position(), car.transform().position()), 0, 1e-4);
    f.Run(60 * 2 + 1);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(root);
    f.Run(60);
    EXPECT_FALSE(root);
}

// With the soldiers gone, the last car's death opens the next wave as a soldier's would.
TEST(ArmedCar, TheLastEnemyOfAWaveBeingACarOpensTheNextWave) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    for (auto& e : std::vector<Ref<EnemyBase>>(f.level().enemyControlList))
        if (auto* s = e->enemyHealth.Get()) s->ExplosionKill();
    ASSERT_EQ(f.Cars().size(), 1u);
    ASSERT_EQ(f.level().currentWave, 0);
    Hit(HealthOf(*f.Cars()[0]), 1e6f);
    EXPECT_EQ(f.level().currentWave, 1);
    f.Run(60 * 3);
    EXPECT_EQ(f.level().enemyControlList.size(), 3u);
    EXPECT_EQ(f.Cars().size(), 2u);
}

}  // namespace
}  // namespace rl::test
