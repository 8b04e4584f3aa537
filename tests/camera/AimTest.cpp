#include <gtest/gtest.h>

#include "camera/AimAssist.h"
#include "camera/AimController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Scene.h"
#include "player/ShootFixture.h"

namespace rl::test {
namespace {

using GS = GameManager::GAME_STATE;

TEST(AimController, TheCrosshairIsHalfSizeOnTheMiddlePixel) {
    Rect r = AimController::CrosshairRect(64, 64, 1081, 1921);
    EXPECT_EQ(r.x, 524);
    EXPECT_EQ(r.y, 944);
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 32);
    Rect odd = AimController::CrosshairRect(30, 50, 1280, 720);
    EXPECT_FLOAT_EQ(odd.x, 640 - 7.5f);
    EXPECT_FLOAT_EQ(odd.y, 360 - 12.5f);
}

int CrosshairsDrawn(ShootFixture& f) {
    auto* overlay = f.runner->scene()->FindSystem<Overlay>();
    if (!overlay) return 0;
    int n = 0;
    for (auto& item : overlay->items()) n += item.sprite == "crosshair";
    return n;
}

TEST(AimController, TheCrosshairShowsOnlyWhileThePlayerCanAim) {
    for (auto [state, shown] : {std::pair{GS::COVER, 1}, std::pair{GS::PLAYER_MOVING, 1}, std::pair{GS::READY, 0},
                                std::pair{GS::SUPPLY, 0}, std::pair{GS::WIN, 0}, std::pair{GS::DEAD, 0}}) {
        SCOPED_TRACE(GameStateName(state));
        ShootFixture f;
        f.StartInCover();
        f.Game().SetGameState(state);
        // The overlay keeps the items of the frame just drawn; the state holds through it
        // except where the game itself moves on, so look right after one frame.
        f.Frames(1);
        if (f.Game().currentGameState == state) {
            EXPECT_EQ(CrosshairsDrawn(f), shown);
        }
    }
    ShootFixture none;
    none.StartInCover();
    none.Game().player->gameObject().GetComponent<AimController>()->crosshair = {};
    none.Frames(1);
    EXPECT_EQ(CrosshairsDrawn(none), 0);
}

TEST(AimController, TheSoldierTurnsTowardsTheAimOnlyWhileShooting) {
    ShootFixture f;
    f.StartInCover();
    Transform& soldier = f.Game().player->transform();
    soldier.SetRotation(Quat::Identity());
    f.Cam().SetAngles(-90, 0);  // clamped to -60 in the first aiming frame
    f.Frames(10);               // cover: no turn
    EXPECT_NEAR(Quat::AngleBetween(soldier.rotation(), Quat::Identity()), 0, 1e-3);
    f.Press();
    // A 60-degree gap shrinks by 60 * 0.15 / 60 of itself in the first frame.
    float gap = Quat::AngleBetween(soldier.rotation(), Quat::Euler(0, -60, 0));
    EXPECT_NEAR(gap, 60 * (1 - 60 * 0.15f / 60), 0.05);
    f.Frames(600);
    EXPECT_LT(Quat::AngleBetween(soldier.rotation(), Quat::Euler(0, -60, 0)), 1.0f);
}

// A bare scene: a camera looking along +z and colliders on the searched layer.
struct AssistFixture {
    Scene scene;
    AimAssist* assist = nullptr;
    static constexpr int kLayer = 8;
    AssistFixture() {
        GameObject* eye = scene.CreateObject("Eye");
        auto* cam = eye->AddComponent<Camera>();
        assist = eye->AddComponent<AimAssist>();
        assist->mainCamera = cam;
        assist->enemyLayer = 1 << kLayer;
        scene.WakeSubtree(*eye);
    }
    GameObject* Enemy(const std::string& name, float degreesOff, float distance, int layer = kLayer) {
        GameObject* e = scene.CreateObject(name);
        e->layer = layer;
        e->transform().SetPosition(Quat::Euler(0, degreesOff, 0) * Vec3{0, 0, distance});
        e->AddComponent<SphereCollider>();
        scene.WakeSubtree(*e);
        return e;
    }
    void Tick(float dt = 1.0f / 60) { scene.Tick(dt); }
};

TEST(AimAssist, ChoosesTheSmallestAngleToTheLineOfSightWhateverTheDistance) {
    AssistFixture f;
    f.Enemy("Far30", 30, 45);
    GameObject* near10 = f.Enemy("Near10", -10, 40);
    f.Enemy("Close30", 30, 5);
    f.Enemy("Hidden", 0, 20, 0);  // another layer
    f.Tick();
    EXPECT_EQ(AimAssist::Instance.Get(), f.assist);
    ASSERT_TRUE(f.assist->currentTarget());
    EXPECT_EQ(f.assist->currentTarget().Get(), &near10->transform());
    EXPECT_FLOAT_EQ(f.assist->shootTimer(), 0.5f);  // ran out and was set back
}

TEST(AimAssist, NothingAheadWithinRangeLeavesNoTargetAndTheTimerRunsOn) {
    AssistFixture f;
    f.Enemy("TooFar", 0, 80);
    f.Enemy("Behind", 180, 10);
    for (int i = 0; i < 30; ++i) f.Tick(0.1f);
    EXPECT_FALSE(f.assist->currentTarget());
    EXPECT_NEAR(f.assist->shootTimer(), -3.0f, 1e-4);
}

}  // namespace
}  // namespace rl::test
