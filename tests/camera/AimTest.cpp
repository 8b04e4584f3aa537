#include <gtest/gtest.h>

#include "camera/AimAssist.h"
#include "camera/AimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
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

// The rule the assist used to apply by a sphere overlap: of every collider of the layer touching
// the detection sphere, in registration order, the first with the smallest angle to the sight line.
Transform* SphereRule(Scene& scene, AimAssist& assist) {
    Transform& eye = assist.mainCamera->transform();
    Transform* best = nullptr;
    float bestValue = -1;
    for (Collider* c : Physics::OverlapSphere(scene, eye.position(), assist.detectRange, assist.enemyLayer)) {
        float v = Dot((c->transform().position() - eye.position()).Normalized(), eye.forward());
        if (v > bestValue) {
            best = &c->transform();
            bestValue = v;
        }
    }
    return best;
}

// The angle test over the layer's colliders makes the sphere overlap's choice: same angle ties,
// shapes reaching into the range from beyond it, triggers, switched-off colliders, other layers,
// colliders moved in the frame, for several directions of sight.
TEST(AimAssist, TheAngleTestChoosesAsTheSphereOverlapDid) {
    struct Enemy {
        const char* name;
        float degreesOff, distance;
        float radius = 0.5f;
        int layer = AssistFixture::kLayer;
        bool trigger = false, off = false;
    };
    struct Case {
        const char* name;
        std::vector<Enemy> enemies;
        const char* expect;  // the target looking along +z, "" for none
    };
    const Case cases[] = {
        {"smallest angle", {{"A", 20, 10}, {"B", -5, 45}, {"C", 8, 3}}, "B"},
        {"equal angles: the first registered", {{"Near", 10, 5}, {"Far", 10, 30}, {"Other", -10, 20}}, "Near"},
        {"equal angles, the world's list no longer in registration order",
         {{"Gone", 0, 10, 0.5f, AssistFixture::kLayer, false, true}, {"First", 10, 5}, {"Second", 10, 30}}, "First"},
        {"the best out of range, then equal angles: the first registered",
         {{"Beyond", 0, 50.6f}, {"First", 10, 5}, {"Second", 10, 30}}, "First"},
        {"a shape reaching into range counts", {{"Edge", 1, 50.4f}, {"Wide", 5, 20}}, "Edge"},
        {"a shape just beyond range does not", {{"Beyond", 1, 50.6f}, {"Wide", 5, 20}}, "Wide"},
        {"a big shape centred beyond range", {{"Big", 0, 53, 4.0f}, {"Small", 30, 10}}, "Big"},
        {"a speck centred just inside range", {{"Speck", 1, 49.9f, 0.01f}, {"Wide", 5, 20}}, "Speck"},
        {"a speck centred well inside range", {{"Speck", 1, 49.0f, 0.01f}, {"Wide", 5, 20}}, "Speck"},
        {"a speck centred just beyond range", {{"Speck", 1, 50.1f, 0.01f}, {"Wide", 5, 20}}, "Wide"},
        {"triggers count", {{"Sensor", 2, 10, 0.5f, AssistFixture::kLayer, true}, {"Body", 6, 10}}, "Sensor"},
        {"switched-off colliders do not", {{"Off", 0, 10, 0.5f, AssistFixture::kLayer, false, true}, {"On", 40, 10}}, "On"},
        {"other layers do not", {{"Wall", 0, 10, 0.5f, 0}, {"Enemy", 60, 10}}, "Enemy"},
        {"straight behind is never chosen", {{"Behind", 180, 10}}, ""},
        {"nobody in range", {{"Far", 0, 70}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistFixture f;
        std::vector<GameObject*> made;
        for (const Enemy& e : c.enemies) {
            GameObject* o = f.Enemy(e.name, e.degreesOff, e.distance, e.layer);
            auto* sphere = o->GetComponent<SphereCollider>();
            sphere->radius = e.radius;
            sphere->isTrigger = e.trigger;
            made.push_back(o);
        }
        // Switched off once all are in the world, which reorders the world's list.
        for (size_t i = 0; i < made.size(); ++i)
            if (c.enemies[i].off) made[i]->GetComponent<SphereCollider>()->SetEnabled(false);
        f.Tick();
        Transform* now = f.assist->currentTarget().Get();
        EXPECT_EQ(now, SphereRule(f.scene, *f.assist));
        EXPECT_EQ(now ? now->gameObject().name : std::string(), c.expect);
        // Other directions of sight, and everyone moved since the last frame.
        for (float yaw : {-60.0f, 15.0f, 90.0f, 179.0f}) {
            SCOPED_TRACE(yaw);
            f.assist->mainCamera->transform().SetRotation(Quat::Euler(0, yaw, 0));
            for (GameObject* o : made) o->transform().Translate({0.7f, 0, -0.4f});
            f.Tick();
            EXPECT_EQ(f.assist->currentTarget().Get(), SphereRule(f.scene, *f.assist));
        }
    }
}

}  // namespace
}  // namespace rl::test
