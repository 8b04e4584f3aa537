// The vehicle-mounted gun: its countdown (and its recovery from long frames), the muzzle flash,
// shots that strike nothing, and the turn of the gun towards the camera's heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/GameCamera.h"
#include "platform/physics/BoxCollider.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "vehicle/VehicleRun.h"

namespace rl::test {
namespace {

struct CountdownCase {
    const char* name;
    float dt;
    float shotRateFactor;
    std::vector<long long> expectedGaps;  // frames between consecutive shots
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

// Press at frame 2; the shots of the next frames show the rate.
TEST_P(Countdown, HeldFingerFiresAtTheRateOfTheFrameTime) {
    const CountdownCase& c = GetParam();
    VehicleRun f(c.dt);
    f.Start("1 call GameManager.TapToPlay\n2 down 640 360\n");
    f.jeep().shotRateFactor = c.shotRateFactor;
    long long longest = *std::max_element(c.expectedGaps.begin(), c.expectedGaps.end());
    f.Run(2 + static_cast<int>(longest * (c.expectedGaps.size() + 2)));
    auto frames = f.ShotFrames();
    ASSERT_GT(frames.size(), c.expectedGaps.size());
    // The first shot comes after the countdown ran down from 0.5.
    for (size_t i = 0; i < c.expectedGaps.size(); ++i) EXPECT_EQ(frames[i + 1] - frames[i], c.expectedGaps[i]) << i;
}

// At 1/60 s a shot comes every (0.1 + 2/60) / shotRateFactor seconds, rounded up to whole frames.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, Countdown,
    ::testing::Values(
        CountdownCase{"steady_60fps_every_eighth_frame", 1.0f / 60.0f, 1, {8, 8, 8}},
        CountdownCase{"half_rate_every_sixteenth_frame", 1.0f / 60.0f, 0.5f, {16, 16, 16}},
        CountdownCase{"quarter_rate_every_thirty_second_frame", 1.0f / 60.0f, 0.25f, {32, 32}},
        CountdownCase{"double_rate_every_fourth_frame", 1.0f / 60.0f, 2, {4, 4, 4}},
        CountdownCase{"rate_0_8_every_tenth_frame", 1.0f / 60.0f, 0.8f, {10, 10, 10}},
        CountdownCase{"rate_1_5_five_and_a_third_frames_rounded_up", 1.0f / 60.0f, 1.5f, {6, 6, 6}},
        CountdownCase{"half_rate_at_50fps_every_fourteenth_frame", 1.0f / 50.0f, 0.5f, {14, 14, 14}},
        // Frames longer than 0.1 s leave the countdown at 0.2; the shot test still runs, so the
        // gun fires there and starts over instead of falling silent.
        CountdownCase{"long_frames_recover", 0.15f, 1, {2, 2, 2}},
        CountdownCase{"very_long_frames", 0.4f, 1, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleGun, ReleaseHidesTheMuzzleAtOnceAndAPressShowsItBeforeAnyShot) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n2 down 640 360\n20 up\n40 down 640 360\n");
    GameObject& muzzle = *f.jeep().muzzle;
    EXPECT_FALSE(muzzle.activeSelf());  // hidden at level start
    f.runner->RunTo(3);
    EXPECT_TRUE(muzzle.activeSelf());
    f.runner->RunTo(22);
    EXPECT_FALSE(muzzle.activeSelf());
    size_t shotsBefore = f.ShotFrames().size();
    double frozen = f.jeep().shotDecay;
    f.runner->RunTo(38);
    EXPECT_EQ(f.jeep().shotDecay, frozen);  // released: the countdown stands still
    EXPECT_FALSE(muzzle.activeSelf());
    f.runner->RunTo(42);
    EXPECT_TRUE(muzzle.activeSelf());
    EXPECT_EQ(f.ShotFrames().size(), shotsBefore);
}

// The camera looks straight ahead over empty ground: the aim ray meets nothing.
TEST(VehicleGun, AShotThatStrikesNothingStillSoundsAndRestartsTheCountdown) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n2 down 640 360\n");
    f.Run(40);
    auto shots = EventsOf(f.Trace(), "shot");
    ASSERT_GE(shots.size(), 3u);
    for (auto& s : shots) EXPECT_TRUE(s["hit"].is_null());
    EXPECT_TRUE(EventsOf(f.Trace(), "log").empty());
    std::vector<Projectile*> tracers;
    f.scene().FindObjectsOfType(tracers);
    EXPECT_TRUE(tracers.empty());
    auto sounds = f.Plays(f.jeep().shotSound);
    ASSERT_EQ(sounds.size(), shots.size());
    Vec3 muzzle = f.jeep().firePos->position();
    EXPECT_NEAR(Distance(sounds.back().position, muzzle), 0, 1e-3);
    EXPECT_FLOAT_EQ(sounds.back().volume, 1.0f);  // the asked 5 is full volume
}

// A shot at a car's body: tracer, damage, the diagnostic line.
TEST(VehicleGun, AShotAtAnArmedCarDamagesItAndLeavesATracer) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n2 down 640 360\n");
    f.Run(2);
    CarWithGun& car = *f.Cars().at(0);
    GameCamera& cam = *f.game().camScript;
    Vec3 aimAt = car.transform().position() + Vec3{0, 0.8f, 0};
    // The finger is held; the camera is kept pointed at the car's body.
    for (int i = 0; i < 12; ++i) {
        Vec3 d = (aimAt - cam.transform().position()).Normalized();
        cam.SetAngles(std::atan2(d.x, d.z) * 57.29578f, std::asin(d.y) * 57.29578f);
        f.Run(1);
    }
    auto hits = EventsOf(f.Trace(), "hit");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]["target"], "Body");
    EXPECT_DOUBLE_EQ(hits[0]["damage"].get<double>(), f.jeep().damage);
    EXPECT_EQ(EventsOf(f.Trace(), "log").size(), hits.size());
}

struct TurnCase {
    const char* name;
    float cameraHeading;
    float expectedGunYaw;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
class GunTurn : public ::testing::TestWithParam<TurnCase> {};

// The turn starts from the vehicle's heading every frame, so what the gun showed before does not count.
TEST_P(GunTurn, TheGunStandsAShareOfTheWayTowardsTheCameraHeading) {
    const TurnCase& c = GetParam();
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    GameCamera& cam = *f.game().camScript;
    for (float before : {-40.0f, 25.0f}) {
        f.jeep().gun->SetRotation(Quat::Euler(0, before, 0));
        cam.SetAngles(0, 0);
        cam.currentCamRotate = c.cameraHeading;
        f.Run(1);
        float yaw = f.jeep().gun->rotation().EulerAngles().y;
        if (yaw > 180) yaw -= 360;
        EXPECT_NEAR(yaw, c.expectedGunYaw, 1e-2) << "gun at " << before << " before";
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicle, GunTurn,
                         ::testing::Values(TurnCase{"sixty_degrees_off", 60, 9}, TurnCase{"sixty_the_other_way", -60, -9},
                                           TurnCase{"straight_ahead", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleGun, TheSoldierRidesTheGunStandingUp) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    f.Run(2);
    Player& soldier = *f.game().player;
    EXPECT_EQ(soldier.transform().parent(), f.jeep().gun.Get());
    EXPECT_NEAR(Distance(soldier.transform().position(), f.jeep().playerPos->position()), 0, 1e-4);
    auto* box = dynamic_cast<BoxCollider*>(soldier.playerCollider.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.y, 1.9f);
    EXPECT_FLOAT_EQ(f.jeep().shotDecay, f.jeep().originalShotDecay);
}

// The enemies aim at his head height; at cover height every shot would pass over him.
TEST(VehicleGun, EnemyShotsStrikeTheSoldierOnTheGun) {
    VehicleRun f;
    f.Start("1 call GameManager.TapToPlay\n");
    float full = f.game().currentPlayerHP;
    f.Run(60 * 6);
    EXPECT_LT(f.game().currentPlayerHP, full);
}

}  // namespace
}  // namespace rl::test
