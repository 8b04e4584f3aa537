// The helicopter drop on the bundled Level6: approach, rope, the soldiers' slides one second
// apart, their patrol points in landing order, and the departure.
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/EnemyController.h"
#include "flow/GameManager.h"
#include "level/Copter.h"
#include "level/GameLevelData.h"
#include "level/Rope.h"
#include "platform/scene/Scene.h"
#include "support/RunFixture.h"

namespace rl::test {
namespace {

struct CopterRun : RunFixture {
    CopterRun() { options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level6.json"; }
    Scene& scene() { return *runner->scene(); }
    GameLevelData& level() { return *GameManager::instance->levelData; }
    Copter& copter() { return *level().copters->gameObject().GetComponent<Copter>(); }
    void RunTo(double seconds) { runner->RunTo(static_cast<long long>(std::lround(seconds * 60))); }
    // Clears the first wave at once; returns the time at which the helicopter wave opens.
    double OpenCopterWave() {
        runner->RunTo(2);
        for (auto& e : std::vector<Ref<EnemyBase>>(level().enemyControlList)) e->enemyHealth->ExplosionKill();
        return scene().time() + level().levelSegmentList[0].enemyWaves[1]->delayGenerate;
    }
    std::vector<double> PhaseTimes(const std::string& phase) {
        std::vector<double> out;
        for (auto& c : EventsOf(Trace(), "copter"))
            if (c["phase"] == phase) out.push_back(c["t"]);
        return out;
    }
};

TEST(Copter, SoldiersSlideDownOneASecondAndTakeThePatrolPointsInLandingOrder) {
    CopterRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    double open = f.OpenCopterWave();
    f.RunTo(open + 0.1);
    Copter& cop = f.copter();
    ASSERT_EQ(cop.enemiesList.size(), 3u);
    std::vector<Ref<EnemyBase>> riders = cop.enemiesList;
    for (auto& r : riders) EXPECT_EQ(r->transform().parent(), &cop.transform());
    double arrive = open + cop.delayGen + 6;
    std::vector<Ref<Transform>> points = f.level().CurrentWave().enemyPatrolPoint;
    for (int i = 0; i < 3; ++i) {
        double lands = arrive + (i + 1) + 2;
        f.RunTo(lands - 0.1);
        auto* s = static_cast<EnemyController*>(riders[i].Get());
        EXPECT_EQ(s->transform().parent(), &cop.transform()) << i;
        f.RunTo(lands + 0.1);
        EXPECT_EQ(s->transform().parent(), nullptr) << i;
        EXPECT_NEAR(s->transform().position().y, 0, 0.05) << i;
        EXPECT_EQ(s->nextPatrolTarget, points[i]) << "soldier " << i << " takes point " << i;
    }
}

TEST(Copter, TheFlightKeepsItsTimetable) {
    CopterRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    double open = f.OpenCopterWave();
    double delay = f.copter().delayGen;
    Vec3 stop = f.copter().copStopPos->position(), leave = f.copter().copLeavePos->position();
    f.RunTo(open + delay + 6 + 0.02);
    EXPECT_NEAR(Distance(f.copter().transform().position(), stop), 0, 1e-3);
    f.RunTo(open + delay + 6 + 3 + 3 + 6 + 0.1);
    auto near = [](double a, double b) { return std::abs(a - b) < 0.04; };
    auto approach = f.PhaseTimes("approach"), drop = f.PhaseTimes("drop"), away = f.PhaseTimes("leave");
    ASSERT_EQ(approach.size(), 1u);
    ASSERT_EQ(drop.size(), 1u);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_TRUE(near(approach[0], open + delay)) << approach[0];
    EXPECT_TRUE(near(drop[0], open + delay + 6)) << drop[0];
    EXPECT_TRUE(near(away[0], open + delay + 6 + 3 + 3)) << away[0];
    EXPECT_NEAR(Distance(f.copter().transform().position(), leave), 0, 1e-3);
    EXPECT_TRUE(f.copter().enemiesList.empty());
    for (auto& s : f.copter().rope->ts) EXPECT_FALSE(s->gameObject().activeSelf());
}

// Each rider leaves the rope a second after the one before and lands when his 2 s slide is over,
// to the frame: a slide of whole frames ends on its last frame, and he starts fighting in the next.
TEST(Copter, EachSlideEndsOnItsLastFrame) {
    CopterRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    double open = f.OpenCopterWave();
    f.RunTo(open + f.copter().delayGen + 6 + 3 + 2 + 1);
    long long drop = -1;
    for (auto& c : EventsOf(f.Trace(), "copter"))
        if (c["phase"] == "drop") drop = c["frame"];
    ASSERT_GE(drop, 0);
    std::vector<long long> landings;
    for (auto& e : EventsOf(f.Trace(), "enemy"))
        if (e["state"] == "Patrol" && e["frame"].get<long long>() > drop) landings.push_back(e["frame"]);
    EXPECT_EQ(landings, (std::vector<long long>{drop + 60 + 120, drop + 120 + 120, drop + 180 + 120}));
}

// Shot on board a second before his landing: he still slides, and is removed when he lands,
// long before his health would have removed him. The others take the first free points.
TEST(Copter, ASoldierKilledOnBoardIsRemovedOnLanding) {
    CopterRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    double open = f.OpenCopterWave();
    f.RunTo(open + 0.1);
    std::vector<Ref<EnemyBase>> riders = f.copter().enemiesList;
    double lands1 = open + f.copter().delayGen + 6 + 2 + 2;
    f.RunTo(lands1 - 1);
    riders[1]->enemyHealth->ExplosionKill();
    int deaths = static_cast<int>(EventsOf(f.Trace(), "death").size());
    f.RunTo(lands1 - 0.1);
    EXPECT_TRUE(riders[1]);
    f.RunTo(lands1 + 0.1);
    EXPECT_FALSE(riders[1]);
    f.RunTo(lands1 + 1.2);
    EXPECT_EQ(static_cast<int>(EventsOf(f.Trace(), "death").size()), deaths);  // counted once, on board
    auto points = f.level().CurrentWave().enemyPatrolPoint;
    EXPECT_EQ(static_cast<EnemyController*>(riders[0].Get())->nextPatrolTarget, points[0]);
    EXPECT_EQ(static_cast<EnemyController*>(riders[2].Get())->nextPatrolTarget, points[1]);
}

// No riders: in, rope shown and hidden 3 s after arriving, out.
TEST(Copter, AnEmptyHelicopterStillFliesInShowsTheRopeAndLeaves) {
    CopterRun f;
    f.Start("1 call Copter.ActiveCop\n");
    double delay = f.copter().delayGen;
    double t0 = 1.0 / 60;
    f.RunTo(t0 + delay + 6 + 0.1);
    Rope& rope = *f.copter().rope;
    ASSERT_EQ(rope.ts.size(), 10u);
    for (auto& s : rope.ts) EXPECT_TRUE(s->gameObject().activeSelf());
    // A vertical line 0.75 apart: the lowest of 10 hangs 6.75 below the rope's top.
    Vec3 top = rope.transform().position();
    Vec3 lowest = rope.ts.back()->position();
    EXPECT_NEAR(top.y - lowest.y, 6.75f, 1e-4);
    EXPECT_NEAR(lowest.x, top.x, 1e-4);
    f.RunTo(t0 + delay + 6 + 3 + 0.1);
    for (auto& s : rope.ts) EXPECT_FALSE(s->gameObject().activeSelf());
    auto away = f.PhaseTimes("leave");
    ASSERT_EQ(away.size(), 1u);
    EXPECT_NEAR(away[0], t0 + delay + 6 + 3, 0.04);
}

// 1000 degrees a second about its own axis, before the run starts and after the win alike.
TEST(Copter, TheRotorTurnsAtTheSameRateInEveryState) {
    CopterRun f;
    f.Start("");
    auto step = [&] {
        Quat before = f.copter().swing->localRotation();
        f.runner->RunTo(f.runner->frame() + 1);
        return Quat::AngleBetween(before, f.copter().swing->localRotation());
    };
    f.runner->RunTo(3);
    EXPECT_NEAR(step(), 1000.0f / 60, 0.05f);
    GameManager::instance->SetGameState(GameManager::GAME_STATE::WIN);
    EXPECT_NEAR(step(), 1000.0f / 60, 0.05f);
}

}  // namespace
}  // namespace rl::test
