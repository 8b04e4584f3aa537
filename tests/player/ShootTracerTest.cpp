/*
 * Fires tracers in a bare scene without a game run and follows them to their impact. Fire places a
 * projectile from a template and gives it its path; ticking the scene then moves it until it
 * arrives, when it disappears and leaves a bullet hole if it has one to leave. The last tests
 * check the rotation helper for awkward directions and the refusal of templates that could not
 * fly.
 */
#include <gtest/gtest.h>

#include "platform/render/Decal.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/Projectile.h"
#include "support/TempDir.h"

namespace rl::test {
namespace {

struct TracerFixture {
    // Declared before the scene, which holds a pointer to it: members are built in this order and
    // destroyed in reverse, so the resources outlive the scene.
    Resources resources{RIDGELINE_SOURCE_RESOURCES};
    Scene scene;
    TracerFixture() : scene(Services{nullptr, nullptr, nullptr, nullptr, &resources}) {}

    // Init must run before the first Tick, since it sets the flight. Tests keep the result in a
    // Ref, which turns empty when the projectile is destroyed; the raw pointer would dangle.
    Projectile* Fire(const std::string& tmpl, Vec3 from, Vec3 to, Vec3 normal) {
        GameObject* obj = resources.Instantiate(scene, *resources.LoadTemplate(tmpl), nullptr, from);
        auto* p = obj->GetComponent<Projectile>();
        p->Init(from, to, normal);
        return p;
    }
    // Looks at root objects only; children of the same name are not counted.
    int Count(const std::string& name) {
        int n = 0;
        for (auto& r : scene.roots()) n += r->name == name;
        return n;
    }
};

TEST(ShootTracer, ACloseImpactLandsInTheFirstFrameAndLeavesAHoleFacingOut) {
    TracerFixture f;
    Vec3 normal{1, 0, 0};
    Ref<Projectile> p = f.Fire("templates/TracerBullet", {0, 1, 0}, {0.5f, 1, 0}, normal);
    f.scene.Tick(1.0f / 60);
    EXPECT_FALSE(p);
    EXPECT_EQ(f.Count("TracerBullet"), 0);
    Decal* hole = f.scene.FindObjectOfType<Decal>();
    ASSERT_NE(hole, nullptr);
    // The impact at x = 0.5 plus 0.01 along the normal gives 0.51, just clear of the surface.
    EXPECT_NEAR(Distance(hole->transform().position(), {0.51f, 1, 0}), 0, 1e-5);
    // Its forward points into the surface.
    EXPECT_NEAR(Distance(hole->transform().forward(), -normal), 0, 1e-5);
    // With the impact tick this makes 120 ticks, 2 s at 1/60, and the hole is still there; two
    // ticks later it must be gone.
    for (int i = 0; i < 119; ++i) f.scene.Tick(1.0f / 60);
    EXPECT_EQ(f.Count("DecalBulletHole"), 1);
    f.scene.Tick(1.0f / 60);
    f.scene.Tick(1.0f / 60);
    EXPECT_EQ(f.Count("DecalBulletHole"), 0);
}

TEST(ShootTracer, FliesAtItsSpeedAndStopsExactlyOnTheImpactPoint) {
    TracerFixture f;
    Ref<Projectile> p = f.Fire("templates/TracerBullet", {0, 0, 0}, {0, 0, 10}, {0, 0, -1});
    float speed = p->speed;
    f.scene.Tick(0.05f);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->transform().position().z, speed * 0.05f, 1e-4);
    // Stops as soon as the tracer is gone; the cap of 60 ticks keeps one that never arrives from
    // hanging the test.
    for (int i = 0; i < 60 && p; ++i) f.scene.Tick(0.05f);
    EXPECT_FALSE(p);
    Decal* hole = f.scene.FindObjectOfType<Decal>();
    ASSERT_NE(hole, nullptr);
    EXPECT_NEAR(Distance(hole->transform().position(), {0, 0, 9.99f}), 0, 1e-5);
}

TEST(ShootTracer, WithoutABulletHoleNothingIsLeft) {
    TracerFixture f;
    Ref<Projectile> p = f.Fire("templates/TracerBullet", {0, 0, 0}, {0, 0, 0.5f}, {0, 0, -1});
    // Cleared after Init but before the tick in which the tracer lands, which is when the hole
    // would be made.
    p->bulleHole = {};
    f.scene.Tick(1.0f / 60);
    EXPECT_FALSE(p);
    EXPECT_EQ(f.scene.FindObjectOfType<Decal>(), nullptr);
    EXPECT_TRUE(f.scene.roots().empty() || f.Count("DecalBulletHole") == 0);
}

TEST(ShootTracer, TheShortestTurnHandlesOppositeDirections) {
    // All targets are unit vectors, as 0.6² + 0.8² = 1. The first is exactly opposite to the
    // start, where the cross product is zero and gives no axis to turn about; the second needs no
    // turn.
    for (Vec3 to : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{0, 1, 0}, Vec3{0.6f, 0, 0.8f}}) {
        Quat q = Projectile::FromToRotation({0, 0, -1}, to);
        EXPECT_NEAR(Distance(q * Vec3{0, 0, -1}, to), 0, 1e-5);
    }
}

// Mended: a tracer that cannot move would never arrive, so its template is refused.
TEST(ShootTracer, ATracerTemplateWithoutSpeedIsRefused) {
    for (const char* speed : {"0", "-3"}) {
        TempDir dir;
        auto file = dir.Write("Still.json", std::string(R"({"name": "Still", "components": [{"type": "ProjectileBullet", "fields": {"speed": )") +
                                                 speed + "}}]}");
        Resources resources(RIDGELINE_SOURCE_RESOURCES);
        try {
            resources.LoadTemplateFile(file);
            // Reached only if loading did not throw.
            ADD_FAILURE() << "loaded a tracer with speed " << speed;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("speed"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rl::test
