/*
 * Checks the camera's angle arithmetic through direct calls, then its aiming in a running game,
 * frame by frame. The aiming tests stand the soldier up with both angles at zero, drag a finger or
 * set values, and read back the angles or the camera's pose. New limits and bounces are read only
 * after a frame has run, since they take effect in the camera's update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraBehaviour.h"
#include "camera/GameCamera.h"
#include "player/ShootFixture.h"

namespace rl::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Degrees one aiming frame turns at the full rate with the default speeds.
constexpr float kFullStep = kDt * 6 * 2.5f;

TEST(GameCameraRules, ClampLetsTheLowerBoundWinWhenTheBoundsCross) {
    struct Case {
        float v, lo, hi, expect;
    };
    // In the last two cases the upper bound lies below the lower one. Capping 0 to -70 and then
    // raising it to -60 gives the expected result; the opposite order would give -70. The 270 is
    // taken as it stands: wrapped to -90 it would end at -60 instead of 30.
    for (Case c : {Case{10, -60, 30, 10}, Case{45, -60, 30, 30}, Case{-75, -60, 30, -60}, Case{270, -60, 30, 30},
                   Case{0, -60, -70, -60}, Case{-80, -60, -70, -60}}) {
        SCOPED_TRACE(testing::Message() << c.v << " in [" << c.lo << ", " << c.hi << "]");
        EXPECT_EQ(GameCamera::ClampAngle(c.v, c.lo, c.hi), c.expect);
    }
}

TEST(GameCameraRules, ShortestArcInterpolation) {
    struct Case {
        float a, b, t, expect;
    };
    // The result is the start plus the shortest difference, and is not wrapped afterwards: 10 to
    // 350 is a step of -20 and gives -10, and half of the 20 from 350 to 10 gives 360. The last
    // two cases show that t is held between 0 and 1.
    for (Case c : {Case{0, 90, 0.5f, 45}, Case{10, 350, 1, -10}, Case{0, 190, 1, -170}, Case{0, -170, 1, -170},
                   Case{350, 10, 0.5f, 360}, Case{0, 90, 2, 90}, Case{0, 90, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " by " << c.t);
        EXPECT_NEAR(GameCamera::LerpAngle(c.a, c.b, c.t), c.expect, 1e-4);
    }
}

TEST(GameCameraRules, UnsignedAngleAndZero) {
    EXPECT_NEAR(GameCamera::UnsignedAngle({1, 0, 0}, {0, 0, 2}), 90, 1e-4);
    EXPECT_NEAR(GameCamera::UnsignedAngle({1, 0, 0}, {-3, 0, 0}), 180, 1e-3);
    // A vector without length has no direction, so the answer is fixed at 0 instead of coming from
    // a division by zero.
    EXPECT_EQ(GameCamera::UnsignedAngle({0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_TRUE(GameCamera::IsZero({1e-6f, 0, 0}));
    EXPECT_FALSE(GameCamera::IsZero({1e-4f, 0, 0}));
}

struct AimFixture : ShootFixture {
    // The angles are zeroed before the press, so every expected turn counts from 0.
    void StandUp() {
        StartInCover();
        Cam().SetAngles(0, 0);
        Press();
        ASSERT_EQ(Game().currentGameState, GameManager::GAME_STATE::SHOOTING);
    }
};

// Any drag of a pixel or more per frame turns at the full rate; less turns proportionally.
TEST(GameCamera, TouchAimingClampsTheDragToOnePixelPerFrame) {
    struct Case {
        float dx, dy, expectH, expectV;
    };
    for (Case c : {Case{40, 0, kFullStep, 0}, Case{1, 0, kFullStep, 0}, Case{0.5f, 0, 0.5f * kFullStep, 0},
                   Case{-40, 0, -kFullStep, 0}, Case{0, 3, 0, kFullStep}, Case{0, -0.25f, 0, -0.25f * kFullStep}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        AimFixture f;
        f.StandUp();
        f.Drag(c.dx, c.dy);
        EXPECT_NEAR(f.Cam().GetH(), c.expectH, 1e-5);
        EXPECT_NEAR(f.Cam().angleV(), c.expectV, 1e-5);
    }
}

TEST(GameCamera, AHeldStillOrJustPressedFingerDoesNotTurn) {
    AimFixture f;
    f.StandUp();  // the press frame: phase Began
    EXPECT_EQ(f.Cam().GetH(), 0);
    f.Frames(10);  // held still
    EXPECT_EQ(f.Cam().GetH(), 0);
    EXPECT_EQ(f.Cam().angleV(), 0);
}

TEST(GameCamera, DefaultLimitsOnFoot) {
    struct Case {
        float dx, dy, expectH, expectV;
    };
    // 600 full-rate frames are 150 degrees: far past every limit.
    for (Case c : {Case{5, 0, 30, 0}, Case{-5, 0, -60, 0}, Case{0, 5, 0, 30}, Case{0, -5, 0, -60}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        AimFixture f;
        f.StandUp();
        for (int i = 0; i < 600; ++i) f.Drag(c.dx, c.dy);
        EXPECT_FLOAT_EQ(f.Cam().GetH(), c.expectH);
        EXPECT_FLOAT_EQ(f.Cam().angleV(), c.expectV);
    }
}

TEST(GameCamera, AStartingHeadingOf270IsClampedToTheRightLimitWithoutWrapping) {
    AimFixture f;
    f.StandUp();
    f.Cam().SetAngles(270, 0);
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.Cam().GetH(), 30);
}

TEST(GameCamera, ALoweredUpperLimitBelowTheLowerOneHoldsTheLowerOne) {
    AimFixture f;
    f.StandUp();
    // The view starts at 0, above both bounds, and is pulled to the lower bound of -60, not to the
    // new upper one.
    f.Cam().SetMaxVerticalAngle(-70);
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.Cam().angleV(), -60);
    f.Cam().SetMaxVerticalAngle(10);
    // 400 full steps are 100 degrees, enough to climb from -60 past the restored limit of 10.
    for (int i = 0; i < 400; ++i) f.Drag(0, 2);
    EXPECT_FLOAT_EQ(f.Cam().angleV(), 10);
}

TEST(GameCamera, ABounceOf190MovesTheViewDownLikeMinus170) {
    float after[2];
    int k = 0;
    for (float bounce : {190.0f, -170.0f}) {
        AimFixture f;
        f.StandUp();
        f.Cam().BounceVertical(bounce);
        f.Frames(1);
        after[k++] = f.Cam().angleV();
    }
    EXPECT_LT(after[0], 0);
    EXPECT_FLOAT_EQ(after[0], after[1]);
    // One frame covers 10 / 60, a sixth, of the way from 0 to -170, about -28.3 degrees. That is
    // inside the lower limit of -60, so clamping does not hide the result.
    EXPECT_NEAR(after[0], -170 * 10 * kDt, 1e-3);
}

TEST(GameCamera, AimPlacesTheCameraOverTheShoulder) {
    AimFixture f;
    f.StandUp();
    for (int i = 0; i < 40; ++i) f.Drag(1, 1);  // 10 degrees right and up
    GameCamera& cam = f.Cam();
    float h = cam.GetH(), v = cam.angleV();
    ASSERT_NEAR(h, 10, 1e-3);
    // A positive vertical angle looks up, while a positive pitch in Euler looks down, hence the
    // minus sign.
    Quat aim = Quat::Euler(-v, h, 0);
    Vec3 soldier = cam.player->position();
    // The pivot offset turns with the horizontal angle alone, so looking up or down does not move
    // the pivot; the camera offset turns with both angles.
    Vec3 expect = soldier + Quat::Euler(0, h, 0) * cam.pivotOffset + aim * cam.camOffset;
    EXPECT_NEAR(Distance(cam.transform().position(), expect), 0, 1e-4);
    EXPECT_NEAR(Distance(cam.transform().forward(), aim * Vec3::Forward()), 0, 1e-5);
}

TEST(GameCamera, InCoverTheCameraStaysWhereItIs) {
    AimFixture f;
    f.StandUp();
    f.Drag(1, 0);
    f.Release();
    ASSERT_EQ(f.Game().currentGameState, GameManager::GAME_STATE::COVER);
    Vec3 pos = f.Cam().transform().position();
    Quat rot = f.Cam().transform().rotation();
    float h = f.Cam().GetH();
    f.Frames(30);
    // Compared exactly, not within a tolerance: in cover even a tiny drift over the 30 frames
    // would fail.
    EXPECT_EQ(f.Cam().transform().position(), pos);
    EXPECT_EQ(Dot(f.Cam().transform().rotation(), rot), Dot(rot, rot));
    EXPECT_EQ(f.Cam().GetH(), h);  // the aim survives cover
}

TEST(GameCamera, AimAtDirectionIgnoresStraightUp) {
    AimFixture f;
    f.StandUp();
    f.Cam().SetAngles(5, 5);
    // The horizontal part is only 0.01 against a height of 1, too little to take a heading from,
    // so the angle stays at 5.
    f.Cam().AimAtDirection({0, 1, 0.01f});
    EXPECT_EQ(f.Cam().GetH(), 5);
    f.Cam().AimAtDirection({1, 0, 0});  // towards yaw 90, a twelfth of the way
    // The call turns the view by itself, with no frame run in between: 5 + 85 / 12 is about 12.08.
    EXPECT_NEAR(f.Cam().GetH(), 5 + 85 * 5 * kDt, 1e-3);
}

TEST(GameCamera, OffsetsAndFieldOfViewAreOnlyRequests) {
    AimFixture f;
    f.StandUp();
    f.Cam().SetTargetOffsets({0, 3, 0}, {2, 2, -5});
    f.Cam().SetFOV(20);
    f.Frames(1);
    GameCamera& cam = f.Cam();
    // Built from the camera's current offsets, not from the ones just requested. With both angles
    // at 0 no rotation is needed.
    Vec3 expect = cam.player->position() + cam.pivotOffset + cam.camOffset;  // angles still 0
    EXPECT_NEAR(Distance(cam.transform().position(), expect), 0, 1e-4);
    EXPECT_EQ(cam.targetFOV(), 20);
    EXPECT_EQ(cam.GetCurrentPivotMagnitude({0, 3, 0}), (Vec3{0, 3, 0} - cam.pivotOffset).Length());
}

}  // namespace
}  // namespace rl::test
