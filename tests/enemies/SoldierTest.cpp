// Soldier behaviour: the state machine at a patrol point, staying or moving on, snipers, soldiers
// with nowhere to go, and the freeze at the end of a run.
#include <gtest/gtest.h>

#include "enemies/EnemyController.h"
#include "enemies/FightFixture.h"
#include "level/EnemyPoint.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "presentation/EnemyAnimator.h"

using namespace rl;
using namespace rl::test;

namespace {
using S = std::vector<std::string>;

int CountOf(const S& states, const std::string& s) { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
}  // namespace

// One soldier and one point: he walks there, makes his rounds, then (no free point) reloads and
// fires again where he stands before looking at the player once more.
TEST(Soldier, WalksLooksReloadsFiresAndStaysWhenNoPointIsFree) {
    FightFixture f;
    f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 14}}}, {{0, 0, 9}});
    f.Activate();
    EnemyController& s = *f.Soldiers().at(0);
    f.Run(1200);
    S states = f.EnemyStates("Rifleman");
    ASSERT_GE(states.size(), 10u);
    EXPECT_EQ(S(states.begin(), states.begin() + 10),
              (S{"Patrol", "StandToLook", "Reload", "Shoot", "StandToLook", "Reload", "Shoot", "Reload", "Shoot", "StandToLook"}));
    EXPECT_LT(Distance(s.transform().position(), {0, 0, 9}), EnemyController::kArrivalDistance);
    // Each Shoot fired a burst at the player's head height.
    EXPECT_NEAR(s.enemyWeapon->currentTarget().y, f.game().player->transform().position().y + 1.65f, 1e-4f);
}

// numberStandMax 0 or 1 gives one burst per point, 2 gives two, before he runs to the free point.
TEST(Soldier, BurstsBeforeMovingOn) {
    for (auto [standMax, bursts] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(standMax);
        FightFixture f;
        f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 14}}}, {{0, 0, 9}, {3, 0, 10}});
        f.Soldiers().at(0)->numberStandMax = standMax;
        f.Activate();
        f.Run(900);
        S states = f.EnemyStates("Rifleman");
        auto second = std::find(states.begin() + 1, states.end(), "Patrol");
        ASSERT_NE(second, states.end());
        EXPECT_EQ(CountOf(S(states.begin(), second), "Shoot"), bursts);
        // Moving on swaps the claims: the new point is taken, the old one free.
        EnemyController& s = *f.Soldiers().at(0);
        EXPECT_EQ(s.nextPatrolTarget->gameObject().name, "Point1");
        EXPECT_TRUE(s.nextPatrolTarget->gameObject().GetComponent<EnemyPoint>()->isTargeted);
        EXPECT_FALSE(f.scene().FindByName("Point0")->GetComponent<EnemyPoint>()->isTargeted);
    }
}

TEST(Soldier, SniperNeverWalksAndKeepsHisPointTaken) {
    FightFixture f;
    f.StartLevel({{"Sniper", "Sniper", 50, {4, 0, 14}}}, {{0, 0, 9}, {-3, 0, 9}});
    f.Activate();
    EnemyController& s = *f.Soldiers().at(0);
    Vec3 start = s.transform().position();
    for (int i = 0; i < 15; ++i) {
        f.Run(60);
        EXPECT_LT(Distance(s.transform().position(), start), 1e-3f);
    }
    S states = f.EnemyStates("Sniper");
    EXPECT_EQ(CountOf(states, "Patrol"), 0);
    ASSERT_GE(states.size(), 7u);
    EXPECT_EQ(S(states.begin(), states.begin() + 7),
              (S{"StandToLook", "Reload", "Shoot", "StandToLook", "Reload", "Shoot", "StandToLook"}));
    EXPECT_FALSE(s.nextPatrolTarget);
    s.enemyHealth->ExplosionKill();
    EXPECT_TRUE(f.scene().FindByName("Point0")->GetComponent<EnemyPoint>()->isTargeted);
}

struct PhaseCase {
    double seconds;
    long long frames;
    float dt = 1.0f / 60;
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.seconds << " s at " << 1 / c.dt << " fps"; }
class PhaseLength : public ::testing::TestWithParam<PhaseCase> {};

// Looking, reloading and firing each last their time rounded up to whole frames: a time of whole
// frames ends on its last frame, not one frame later.
TEST_P(PhaseLength, EachPhaseOfASniperLastsItsTimeInWholeFrames) {
    const PhaseCase& c = GetParam();
    FightFixture f;
    f.options.dt = c.dt;
    f.StartLevel({{"Sniper", "Sniper", 50, {4, 0, 14}}}, {{0, 0, 9}});
    EnemyController& s = *f.Soldiers().at(0);
    s.timeStandMax = static_cast<float>(c.seconds);
    s.enemyWeapon->timeReload = static_cast<float>(c.seconds);
    s.enemyWeapon->shootTimeLenght = static_cast<float>(c.seconds);
    f.Activate();
    f.Run(static_cast<int>(5 * c.frames + 2));
    std::vector<nlohmann::json> changes;
    for (auto& e : EventsOf(f.Trace(), "enemy"))
        if (e["name"] == "Sniper") changes.push_back(e);
    ASSERT_GE(changes.size(), 5u);
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i]["frame"].get<long long>() - changes[i - 1]["frame"].get<long long>(), c.frames)
            << changes[i - 1]["state"] << " to " << changes[i]["state"];
}

INSTANTIATE_TEST_SUITE_P(Sniper, PhaseLength,
                         ::testing::Values(PhaseCase{0.25, 15}, PhaseCase{0.5, 30}, PhaseCase{0.8, 48}, PhaseCase{1.0, 60},
                                           PhaseCase{1.2, 72}, PhaseCase{2.0, 120}, PhaseCase{3.0, 180},
                                           PhaseCase{1.01, 61}, PhaseCase{0.001, 1},
                                           // 1/50 as a float is a little short of 0.02 s.
                                           PhaseCase{1.0, 50, 1.0f / 50}, PhaseCase{3.0, 150, 1.0f / 50},
                                           PhaseCase{0.8, 24, 1.0f / 30}));

// After a burst a sniper only looks again: he keeps the firing pose until his next reload
// instead of standing up or crouching as a look at the player would have him do.
TEST(Soldier, SniperKeepsHisPoseAfterABurst) {
    FightFixture f;
    f.StartLevel({{"Sniper", "Sniper", 50, {4, 0, 14}}}, {{0, 0, 9}});
    EnemyController& s = *f.Soldiers().at(0);
    f.Run(1);
    // A crate right in front of him: a look at the player would crouch him.
    GameObject* crate = f.scene().CreateObject("Crate");
    crate->transform().SetPosition(s.transform().position() + s.transform().forward() * 0.7f + Vec3{0, 0.5f, 0});
    crate->AddComponent<BoxCollider>()->size = {1.5f, 1, 0.4f};
    f.scene().WakeSubtree(*crate);
    ASSERT_TRUE(s.CoverProbe());
    f.Activate();
    while (s.currentState != EnemyBase::ENEMY_STATE::Shoot && f.runner->frame() < 1200) f.Run(1);
    while (s.currentState != EnemyBase::ENEMY_STATE::StandToLook && f.runner->frame() < 1200) f.Run(1);
    ASSERT_EQ(s.currentState, EnemyBase::ENEMY_STATE::StandToLook);
    EXPECT_EQ(s.enemyAnimator->animator->currentState(), "shooting");
    while (s.currentState != EnemyBase::ENEMY_STATE::Shoot && f.runner->frame() < 1200) f.Run(1);
    S poses;
    for (auto& e : EventsOf(f.Trace(), "anim"))
        if (e["object"] == "Sniper") poses.push_back(e["state"]);
    EXPECT_EQ(poses, (S{"stand", "shoot_stand", "shooting", "shoot_stand", "shooting"}));
}

// A soldier sent to no point (the helicopter found none free) fights where he landed.
TEST(Soldier, WithNoPointFightsWhereHeStands) {
    FightFixture f;
    f.StartLevel({{"Soldier", "Soldier", 50, {2, 0, 12}}}, {{0, 0, 9}});
    EnemyController& s = *f.Soldiers().at(0);
    f.Run(1);
    s.Init();
    s.TargetToPatrol({});
    Vec3 start = s.transform().position();
    f.Run(900);
    EXPECT_LT(Distance(s.transform().position(), start), 1e-3f);
    S states = f.EnemyStates("Rifleman");
    ASSERT_GE(states.size(), 7u);
    EXPECT_EQ(S(states.begin(), states.begin() + 7),
              (S{"Patrol", "StandToLook", "Reload", "Shoot", "StandToLook", "Reload", "Shoot"}));
    EXPECT_EQ(CountOf(states, "Patrol"), 1);
    EXPECT_FALSE(f.scene().FindByName("Point0")->GetComponent<EnemyPoint>()->isTargeted);
}

TEST(Soldier, FreezesWhenTheRunIsWonOrLost) {
    for (auto end : {GameManager::GAME_STATE::WIN, GameManager::GAME_STATE::DEAD}) {
        SCOPED_TRACE(GameStateName(end));
        FightFixture f;
        f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 10}}}, {{0, 0, 9}});
        f.Activate();
        EnemyController& s = *f.Soldiers().at(0);
        while (s.currentState != EnemyBase::ENEMY_STATE::Reload && f.runner->frame() < 600) f.Run(1);
        ASSERT_EQ(s.currentState, EnemyBase::ENEMY_STATE::Reload);
        f.Run(10);
        f.game().SetGameState(end);
        double timer = s.timerToReload;
        f.Run(300);
        EXPECT_EQ(s.currentState, EnemyBase::ENEMY_STATE::Reload);
        EXPECT_EQ(s.timerToReload, timer);
    }
}

// The cover probe sees an obstacle right in front of his feet, never his own body.
TEST(Soldier, CrouchesOnlyBehindCover) {
    FightFixture f;
    f.StartLevel({{"Soldier", "Soldier", 50, {0, 0, 9}}}, {{0, 0, 9}});
    EnemyController& s = *f.Soldiers().at(0);
    f.Run(1);
    s.transform().SetRotation(Quat::LookRotation({0, 0, -1}));
    EXPECT_FALSE(s.CoverProbe());
    GameObject* crate = f.scene().CreateObject("Crate");
    crate->transform().SetPosition({0, 0.5f, 8.3f});
    crate->AddComponent<BoxCollider>()->size = {1.5f, 1, 0.4f};
    f.scene().WakeSubtree(*crate);
    EXPECT_TRUE(s.CoverProbe());
    s.Init();
    s.TargetToPatrol(&f.scene().FindByName("Point0")->transform());
    f.Run(2);
    EXPECT_EQ(s.currentState, EnemyBase::ENEMY_STATE::StandToLook);
    EXPECT_EQ(s.enemyAnimator->animator->currentState(), "hiding");
}
