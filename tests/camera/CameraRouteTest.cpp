/*
 * Drives the camera through quarter turns and named views in a running game, then compares
 * heading, summed rotation, follow offset, world position and trace events with expected values.
 * Each case builds its own fixture and enters cover before touching the camera, so no turn carries
 * over from the case before. Tests that count events note the trace size first and read only what
 * was added after it. The placement tests move a marker, turn, switch the view, and measure the
 * camera relative to the soldier.
 */
#include <gtest/gtest.h>

#include "camera/CameraBehaviour.h"
#include "camera/GameCamera.h"
#include "player/ShootFixture.h"

namespace rl::test {
namespace {

using DIR = GameCamera::CAM_DIRECTION;

const char* Name(DIR d) { return EnumNames<DIR>::names[static_cast<size_t>(d)].data(); }

struct RouteFixture : ShootFixture {
    CameraBehaviour& Views() { return *Cam().cameraBehaviour; }
    Vec3 Soldier() { return Game().player->transform().position(); }
};

TEST(CameraRoute, QuarterTurnsChangeTheHeadingAndAreTraced) {
    struct Case {
        std::string turns;  // L and R in order
        DIR expect;
        // The running sum of the turns, -90 for each L and 90 for each R, not wrapped: LLL gives
        // -270 and R gives 90, though both face RIGHT.
        int rotate;
    };
    for (const Case& c : {Case{"LL", DIR::DOWN, -180}, Case{"RL", DIR::UP, 0}, Case{"R", DIR::RIGHT, 90},
                          Case{"RR", DIR::DOWN, 180}, Case{"LLL", DIR::RIGHT, -270}, Case{"RRR", DIR::LEFT, 270},
                          Case{"LLR", DIR::LEFT, -90}}) {
        SCOPED_TRACE(c.turns);
        RouteFixture f;
        f.StartInCover();
        size_t from = f.TraceSize();
        for (char t : c.turns) t == 'L' ? f.Cam().TurnLeftCam() : f.Cam().TurnRightCam();
        EXPECT_EQ(f.Cam().currentDirection, c.expect);
        EXPECT_EQ(f.Cam().currentCamRotate, c.rotate);
        auto headings = f.Events("heading", from);
        // One event per turn. The test has to stop here on a mismatch, because back() on an empty
        // list is undefined.
        ASSERT_EQ(headings.size(), c.turns.size());
        EXPECT_EQ(headings.back()["direction"], Name(c.expect));
        EXPECT_EQ(headings.back()["rotate"], c.rotate);
        Vec3 fwd = f.Cam().transform().forward();
        Vec3 expectFwd = Quat::Euler(0, static_cast<float>(c.rotate), 0) * Vec3::Forward();
        EXPECT_NEAR(Distance(fwd, expectFwd), 0, 1e-5);
    }
}

// The third-person marker at world (x, 2, -3): behind the soldier by 3, above him by 2, along
// every heading (DOWN mirrors UP).
TEST(CameraRoute, ThirdPersonPlacementFollowsTheHeading) {
    struct Case {
        std::string turns;
        Vec3 fromSoldier;
        Vec3 offset;
    };
    for (const Case& c : {Case{"", {0, 2, -3}, {0, 2, -3}}, Case{"L", {3, 2, 0}, {3, 2, 0}},
                          Case{"R", {-3, 2, 0}, {-3, 2, 0}}, Case{"LL", {0, 2, 3}, {0, 2, 3}}}) {
        SCOPED_TRACE(c.turns);
        RouteFixture f;
        f.StartInCover();
        // The marker's x of 7 shows up in no expected offset: only its height of 2 and its
        // distance of 3 count. After one L the heading is (-1, 0, 0), so 3 behind the soldier is
        // +3 on x.
        f.Views().tpsCameraTrans->SetPosition({7, 2, -3});
        for (char t : c.turns) t == 'L' ? f.Cam().TurnLeftCam() : f.Cam().TurnRightCam();
        // A turn sets the follow offset from the marker.
        if (!c.turns.empty()) {
            EXPECT_NEAR(Distance(f.Cam().offset(), c.offset), 0, 1e-5);
        }
        f.Views().Switch3RD();
        EXPECT_NEAR(Distance(f.Cam().transform().position() - f.Soldier(), c.fromSoldier), 0, 1e-4);
        // Measured after placing: the walk starts exactly from here.
        EXPECT_NEAR(Distance(f.Cam().offset(), c.fromSoldier), 0, 1e-4);
    }
}

TEST(CameraRoute, TheDeathViewStandsTwiceAsFarButNotTwiceAsHigh) {
    for (std::string turns : {"", "L", "LL"}) {
        SCOPED_TRACE(turns);
        RouteFixture f;
        f.StartInCover();
        f.Views().dieCameraTrans->SetPosition({0, 5, -4});
        f.Views().winCameraTrans->SetPosition({0, 2, 3.5f});
        for (char t : turns) t == 'L' ? f.Cam().TurnLeftCam() : f.Cam().TurnRightCam();
        Vec3 back = Quat::Euler(0, f.Cam().currentCamRotate, 0) * Vec3{0, 0, 1};
        f.Views().SwitchDie();
        EXPECT_EQ(f.Views().cameraState, CameraBehaviour::CAMERA_STATE::Death);
        // The marker's z of -4 is doubled to -8 along the heading, while its height of 5 is kept.
        // The win view below uses its marker's 3.5 undoubled.
        EXPECT_NEAR(Distance(f.Cam().transform().position() - f.Soldier(), Vec3{0, 5, 0} + back * -8.0f), 0, 1e-4);
        f.Views().SwitchWin();
        EXPECT_NEAR(Distance(f.Cam().transform().position() - f.Soldier(), Vec3{0, 2, 0} + back * 3.5f), 0, 1e-4);
        EXPECT_NEAR(Distance(f.Cam().transform().forward(), back), 0, 1e-5);
    }
}

TEST(CameraRoute, EveryChangeOfViewIsTracedOnce) {
    RouteFixture f;
    f.StartInCover();
    size_t from = f.TraceSize();
    f.Views().SwitchWin();
    f.Frames(3);  // the win view holds itself every frame
    f.Views().SwitchDie();
    auto changes = f.Events("camera", from);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]["value"], "Win");
    EXPECT_EQ(changes[1]["value"], "Death");
}

}  // namespace
}  // namespace rl::test
