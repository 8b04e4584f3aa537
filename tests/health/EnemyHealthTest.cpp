// Enemy health: hits delivered by message, the flash and the bars, death by a shot or by an
// explosion, and the one death report every soldier makes. The soldiers fight in the small fight
// level of a bare scene, whose battle passes their reports on to the level.
#include <gtest/gtest.h>

#include <functional>

#include "fighting/BareFight.h"
#include "health/EnemyHealth.h"
#include "level/EnemyPoint.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

using namespace rl;
using namespace rl::test;

namespace {
int DeathsOf(const BareFight& f, const std::string& name) {
    int n = 0;
    for (auto& d : EventsOf(f.Trace(), "death")) n += d["name"] == name;
    return n;
}
}  // namespace

TEST(EnemyHealth, HitOnABodyPartReachesTheSoldiersHealth) {
    BareFight f;
    f.Level({{"Soldier", "Soldier", 50, {0, 0, 12}}}, {{0, 0, 9}});
    f.Run(1);
    EnemyController& s = *f.Soldiers().at(0);
    EnemyHealth& h = *s.enemyHealth;
    Hit(s.transform().Find("Head")->gameObject(), 10);
    EXPECT_FLOAT_EQ(h.health(), 40);
    EXPECT_TRUE(s.isGetDamage);
    EXPECT_TRUE(h.enemyHealthBar->activeSelf());
    EXPECT_FALSE(h.enemyReloadBar->activeSelf());
    EXPECT_FLOAT_EQ(h.lifeBar->fillAmount, 0.8f);
    auto hits = EventsOf(f.Trace(), "hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]["target"], "Rifleman");
    EXPECT_EQ(hits[0]["damage"], 10.0);
    EXPECT_EQ(hits[0]["health"], 40.0);
    // The glow lasts 0.05 s, on this soldier only.
    ASSERT_NE(h.mat(), nullptr);
    EXPECT_TRUE(h.mat()->IsKeywordEnabled("_EMISSION"));
    f.Run(4);
    EXPECT_FALSE(h.mat()->IsKeywordEnabled("_EMISSION"));
    // Objects without any health on their chain ignore the message.
    Hit(*f.scene->FindByName("Floor"), 10);
    EXPECT_EQ(EventsOf(f.Trace(), "hit").size(), 1u);
}

TEST(EnemyHealth, ShotDeathAndExplosionDeath) {
    struct Case {
        const char* name;
        bool explosion;
        float damage;  // of the fatal shot
    };
    for (const Case& c : {Case{"exactly to zero", false, 50}, Case{"beyond zero", false, 80}, Case{"explosion", true, 0}}) {
        SCOPED_TRACE(c.name);
        BareFight f;
        f.Level({{"Soldier", "Soldier", 50, {0, 0, 12}}, {"Soldier", "Soldier", 50, {3, 0, 12}}}, {{0, 0, 9}, {3, 0, 9}});
        f.Activate();
        f.Run(1);
        EnemyController& s = *f.Soldiers().at(0);
        EnemyHealth& h = *s.enemyHealth;
        Ref<GameObject> body(&s.gameObject());
        if (c.explosion)
            h.ExplosionKill();
        else
            Hit(s.gameObject(), c.damage);
        EXPECT_TRUE(h.dead);
        EXPECT_FLOAT_EQ(h.health(), c.explosion ? 0 : 50 - c.damage);
        EXPECT_EQ(s.currentState, EnemyBase::ENEMY_STATE::Die);
        EXPECT_FALSE(h.enemyHealthBar->activeSelf());
        EXPECT_FALSE(h.enemyReloadBar->activeSelf());
        EXPECT_EQ(h.mat()->IsKeywordEnabled("_EMISSION"), !c.explosion);
        EXPECT_EQ(h.dieEffect->activeSelf(), !c.explosion);
        for (auto& part : s.hitColliders) EXPECT_FALSE(part->enabled());
        // Later hits and kills change nothing and report nothing.
        Hit(s.gameObject(), 30);
        h.ExplosionKill();
        EXPECT_EQ(DeathsOf(f, "Rifleman"), 1);
        EXPECT_EQ(EventsOf(f.Trace(), "hit").size(), c.explosion ? 0u : 1u);
        EXPECT_EQ(f.level().enemyControlList.size(), 1u);
        EXPECT_EQ(f.level().currentEnemyInSegment, 1);
        EXPECT_FALSE(f.scene->FindByName("Point0")->GetComponent<EnemyPoint>()->isTargeted);
        // The death effect shows for 2 s; the body goes 3 s after the kill.
        f.Run(119);
        EXPECT_EQ(h.dieEffect->activeSelf(), !c.explosion);
        f.Run(2);
        EXPECT_FALSE(h.dieEffect->activeSelf());
        f.Run(58);
        EXPECT_TRUE(body);
        f.Run(2);
        EXPECT_FALSE(body);
    }
}

namespace {
struct RepeatCase {
    const char* name;
    bool lastOfTheWave;
    void (*twice)(EnemyController&);  // two deaths of the same soldier
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
class RepeatedDeath : public ::testing::TestWithParam<RepeatCase> {};

// However often a death is reported, the soldier dies once: one death in the trace, one step off
// the counter, one death pose, and the level moves on at most once.
TEST_P(RepeatedDeath, ASecondKillOrDeadReportsNothing) {
    const RepeatCase& c = GetParam();
    BareFight f;
    f.Level({{"Soldier", "Soldier", 50, {0, 0, 12}}, {"Sniper", "Sniper", 50, {3, 0, 12}}}, {{0, 0, 9}, {3, 0, 9}});
    f.Activate();
    f.Run(1);
    auto soldiers = f.Soldiers();
    if (c.lastOfTheWave) soldiers[1]->enemyHealth->ExplosionKill();
    int counter = f.level().currentEnemyInSegment;
    size_t alive = f.level().enemyControlList.size();
    c.twice(*soldiers[0]);
    EXPECT_EQ(DeathsOf(f, "Rifleman"), 1);
    EXPECT_EQ(f.battle.DeathsOf("Rifleman"), 1);
    EXPECT_EQ(f.level().currentEnemyInSegment, counter - 1);
    EXPECT_EQ(f.level().enemyControlList.size(), alive - 1);
    int poses = 0;
    for (auto& e : EventsOf(f.Trace(), "anim"))
        poses += e["object"] == "Rifleman" && e["state"].get<std::string>().rfind("die", 0) == 0;
    EXPECT_EQ(poses, 1);
    f.Run(2);
    EXPECT_EQ(f.battle.wins, c.lastOfTheWave ? 1 : 0);
}

void KillTwice(EnemyController& s) {
    s.enemyHealth->Kill();
    s.enemyHealth->Kill();
}
void DeadTwice(EnemyController& s) {
    s.Dead();
    s.Dead();
}
void ExplosionThenDead(EnemyController& s) {
    s.enemyHealth->ExplosionKill();
    s.Dead();
}

INSTANTIATE_TEST_SUITE_P(Soldier, RepeatedDeath,
                         ::testing::Values(RepeatCase{"kill_twice", false, KillTwice},
                                           RepeatCase{"dead_twice", false, DeadTwice},
                                           RepeatCase{"explosion_then_dead", false, ExplosionThenDead},
                                           RepeatCase{"kill_twice_the_last_one", true, KillTwice},
                                           RepeatCase{"dead_twice_the_last_one", true, DeadTwice}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace

// The last soldier's death moves the level on once; here the level has one wave, so it tells the
// battle of the win.
TEST(EnemyHealth, LastDeathOfTheWaveMovesTheLevelOnOnce) {
    BareFight f;
    f.Level({{"Soldier", "Soldier", 50, {0, 0, 12}}, {"Sniper", "Sniper", 50, {3, 0, 12}}}, {{0, 0, 9}, {3, 0, 9}});
    f.Activate();
    f.Run(1);
    auto soldiers = f.Soldiers();
    soldiers[0]->enemyHealth->ExplosionKill();
    EXPECT_EQ(f.battle.wins, 0);
    Hit(soldiers[1]->gameObject(), 100);
    Hit(soldiers[1]->gameObject(), 100);
    f.Run(2);
    EXPECT_EQ(DeathsOf(f, "Rifleman"), 1);
    EXPECT_EQ(DeathsOf(f, "Sniper"), 1);
    EXPECT_EQ(f.level().currentEnemyInSegment, 0);
    EXPECT_EQ(f.battle.wins, 1);
}

// The hit-point bar faces along the camera's heading whatever else turns: the heading, the
// soldier under it, or the bar itself.
TEST(EnemyHealth, TheBarKeepsFacingTheHeadingWhatEverTurns) {
    BareFight f;
    f.Level({{"Soldier", "Soldier", 50, {0, 0, 12}}}, {{0, 0, 9}});
    f.Run(1);
    EnemyController& s = *f.Soldiers().at(0);
    Transform& bar = s.enemyHealth->enemyHealthBar->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the heading", [&] { f.battle.heading = 60; }},
        {"nothing", [] {}},
        {"the soldier", [&] { s.transform().SetRotation(Quat::Euler(0, -100, 0)); }},
        {"the bar", [&] { bar.SetRotation(Quat::Euler(20, 5, 0)); }},
        {"the heading again", [&] { f.battle.heading = -30; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        f.Run(1);
        EXPECT_NEAR(Quat::AngleBetween(bar.rotation(), Quat::Euler(0, f.battle.heading, 0)), 0, 0.01f);
    }
}
