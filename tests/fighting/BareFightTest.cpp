// The fighting layer on its own: soldiers, cars and their health from the bundled templates in a
// bare scene, with a fake battle in place of the game. What they report reaches the fake, and what
// it answers steers them.
#include <gtest/gtest.h>

#include "enemies/CarWithGun.h"
#include "fighting/BareFight.h"
#include "flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "ui/EnemyReloadBar.h"

using namespace rl;
using namespace rl::test;

namespace {
using Type = EnemyBase::ENEMY_TYPE;

// A soldier sent to his point as the level's activation sends him; he stands on it already.
EnemyController& PostedSoldier(BareFight& f, const std::string& templateName, Vec3 at) {
    f.Floor();
    Ref<Transform> point = f.Point("Point0", at);
    EnemyController& s = f.Spawn(templateName, Type::Soldier, 50, at);
    s.Init();
    s.TargetToPatrol(point);
    point->gameObject().GetComponent<EnemyPoint>()->isTargeted = true;
    return s;
}
}  // namespace

// With no level and no game manager at all, a fatal shot makes the soldier free his point himself
// and report one death to the battle, with no point left to free; nothing later reports again.
TEST(BareFight, AShotKillsTheSoldierAndTheBattleHearsOneDeath) {
    BareFight f;
    f.PlayerBody({0, 0, 0});
    EnemyController& s = PostedSoldier(f, "Soldier", {0, 0, 12});
    f.Run(1);
    Ref<GameObject> body(&s.gameObject());
    Hit(s.transform().Find("Head")->gameObject(), 10);
    EXPECT_TRUE(f.battle.deaths.empty());
    Hit(s.gameObject(), 40);
    ASSERT_EQ(f.battle.deaths.size(), 1u);
    EXPECT_EQ(f.battle.deaths[0].name, "Rifleman");
    EXPECT_FALSE(f.battle.deaths[0].claimedPoint);
    EXPECT_FALSE(f.scene->FindByName("Point0")->GetComponent<EnemyPoint>()->isTargeted);
    Hit(s.gameObject(), 30);
    s.enemyHealth->ExplosionKill();
    s.Dead();
    f.Run(181);
    EXPECT_FALSE(body);
    EXPECT_EQ(f.battle.deaths.size(), 1u);
    EXPECT_EQ(GameManager::Find(), nullptr);
}

// A burst is fired at the battle's player, head high, and each projectile that strikes his body
// reaches the battle as damage. Soldiers freeze once the run is over; cars hold fire until it has
// started.
TEST(BareFight, ABurstReachesTheBattleAsDamage) {
    struct Case {
        const char* name;
        EnemyBase& (*post)(BareFight&);
        bool started, over;
        float each;  // damage of one projectile (the template's), 0: none may land
        int frames;  // long enough for the first burst and no second
    };
    // Looking 1 s, reloading 1.5 s, the burst of 3 in 0.3 s, 0.4 s of flight.
    auto soldier = [](BareFight& f) -> EnemyBase& { return PostedSoldier(f, "Soldier", {0, 0, 12}); };
    // Reloading 2.5 s, the burst of 4 in 0.75 s, about half a second of flight.
    auto car = [](BareFight& f) -> EnemyBase& { return f.Spawn<CarWithGun>("ArmedCar", Type::CarWithGun, 150, {0, 0, 15}); };
    for (const Case& c : {Case{"soldier", soldier, true, false, 8, 240}, Case{"soldier, run over", soldier, true, true, 0, 240},
                          Case{"car", car, true, false, 5, 270}, Case{"car at the start menu", car, false, false, 0, 270}}) {
        SCOPED_TRACE(c.name);
        BareFight f;
        f.battle.started = c.started;
        f.battle.over = c.over;
        f.PlayerBody({2, 0, 0});
        EnemyBase& enemy = c.post(f);
        f.Run(c.frames);
        if (c.each == 0) {
            EXPECT_TRUE(f.battle.damage.empty());
            continue;
        }
        EXPECT_EQ(f.battle.damage, std::vector<float>(enemy.enemyWeapon->totalBulletsInRay, c.each));
        EXPECT_NEAR(Distance(enemy.enemyWeapon->currentTarget(), Vec3{2, 1.65f, 0}), 0, 1e-4f);
        EXPECT_EQ(f.battle.shakes, 0);
    }
}

// A rocket's blast shakes the camera and costs the whole damage standing up, a fifth in cover and
// nothing on the way between stops.
TEST(BareFight, ARocketsBlastDependsOnThePlayersPose) {
    struct Case {
        const char* name;
        bool shooting, inCover;
        std::vector<float> damage;
    };
    for (const Case& c : {Case{"standing", true, false, {30}}, Case{"in cover", false, true, {6}},
                          Case{"walking", false, false, {}}}) {
        SCOPED_TRACE(c.name);
        BareFight f;
        f.battle.shooting = c.shooting;
        f.battle.inCover = c.inCover;
        f.PlayerBody({0, 0, 0});
        PostedSoldier(f, "RocketSoldier", {0, 0, 12});
        // Looking 1 s, reloading 3 s, under a second of flight.
        f.Run(330);
        EXPECT_EQ(f.battle.shakes, 1);
        ASSERT_EQ(f.battle.damage.size(), c.damage.size());
        for (size_t i = 0; i < c.damage.size(); ++i) EXPECT_FLOAT_EQ(f.battle.damage[i], c.damage[i]);
    }
}

// The soldier's floating bars turn with the battle's camera heading.
TEST(BareFight, FloatingBarsFaceAlongTheCameraHeading) {
    BareFight f;
    f.PlayerBody({0, 0, 0});
    EnemyController& s = PostedSoldier(f, "Soldier", {0, 0, 12});
    s.enemyHealth->enemyHealthBar->SetActive(true);
    s.reloadBar->SetActive(true);
    s.reloadBar->GetComponent<EnemyReloadBar>()->Init(10);  // shown for the whole test
    for (float heading : {90.0f, -45.0f}) {
        f.battle.heading = heading;
        f.Run(1);
        Quat facing = Quat::Euler(0, heading, 0);
        EXPECT_NEAR(Quat::AngleBetween(s.enemyHealth->enemyHealthBar->transform().rotation(), facing), 0, 0.01f);
        EXPECT_NEAR(Quat::AngleBetween(s.reloadBar->transform().rotation(), facing), 0, 0.01f);
    }
}
