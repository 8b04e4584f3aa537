// Rays and overlaps: shapes, layers and masks, triggers, disabled colliders, moving objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <btBulletCollisionCommon.h>

#include "physics/PhysicsTestSupport.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

using namespace rl;
using namespace rl::test;

namespace {

// Lanes of targets along +z, one lane per x, each probing one rule.
class RaycastScene : public ::testing::Test {
protected:
    void SetUp() override {
        // x = 0: two boxes in a row; the nearer one is the hit.
        AddBox(scene, "Near", {0, 0, 5});
        AddBox(scene, "Far", {0, 0, 10});
        // x = 3: a box on the IgnoreRaycast layer in front of a wall.
        AddBox(scene, "Unseen", {3, 0, 4}, Vec3::One(), Physics::IgnoreRaycastLayer);
        AddBox(scene, "Wall3", {3, 0, 8});
        // x = 6: a trigger volume in front of a wall on layer 5.
        AddBox(scene, "Zone", {6, 0, 4}, Vec3::One(), 0, true);
        AddBox(scene, "Wall6", {6, 0, 8}, Vec3::One(), 5);
        // x = 9: a disabled collider and a hidden object in front of a wall.
        AddBox(scene, "Off", {9, 0, 3})->SetEnabled(false);
        AddBox(scene, "Hidden", {9, 0, 5})->gameObject().SetActive(false);
        AddBox(scene, "Wall9", {9, 0, 8});
        // x = 12: a 2 m cube yawed 45 degrees.
        AddBox(scene, "Yawed", {12, 0, 6}, {2, 2, 2})->transform().SetEulerAngles({0, 45, 0});
        // x = 15: the ray starts inside "Cover".
        AddBox(scene, "Cover", {15, 0, 0}, {2, 2, 2});
        AddBox(scene, "Beyond", {15, 0, 5});
        // x = 18: a sphere; x = 21: a capsule 3 m tall with 0.5 m caps.
        Attach<SphereCollider>(Place(scene, "Ball", {18, 0, 6}), [](SphereCollider& s) { s.radius = 1; });
        Attach<CapsuleCollider>(Place(scene, "Pill", {21, 0, 6}), [](CapsuleCollider& c) {
            c.radius = 0.5f;
            c.height = 3;
        });
        // x = 24: a vertical quad of level mesh at z = 7.
        Attach<MeshCollider>(Place(scene, "Quad", {24, 0, 7}), [](MeshCollider& m) {
            m.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
            m.indices = {0, 1, 2, 0, 2, 3};
        });
        // x = 27: a unit box stretched 3x along z by its parent's scale, centred 1 m further on.
        GameObject* parent = Place(scene, "Stretch", {27, 0, 6});
        parent->transform().SetLocalScale({1, 1, 3});
        GameObject* child = scene.CreateObject("Stretched", parent);
        Attach<BoxCollider>(child, [](BoxCollider& b) { b.center = {0, 0, 1.0f / 3}; });
    }
    Scene scene;
};

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float length;
    int mask;
    Physics::Triggers triggers;
    const char* expect;  // object hit, or "" for none
    float distance;
    Vec3 normal;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RaycastCases : public RaycastScene, public ::testing::WithParamInterface<RayCase> {};

constexpr float kDiag = 0.70710678f;
constexpr auto kIgnore = Physics::Triggers::Ignore;
constexpr auto kCollide = Physics::Triggers::Collide;
constexpr int kDefault = Physics::DefaultRaycastLayers;

const RayCase kRayCases[] = {
    {"ClosestOfTwo", {0, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Near", 4.5f, {0, 0, -1}},
    {"ClosestFromBehind", {0, 0, 20}, {0, 0, -2}, 100, kDefault, kIgnore, "Far", 9.5f, {0, 0, 1}},
    {"TooShort", {0, 0, 0}, {0, 0, 1}, 4.4f, kDefault, kIgnore, "", 0, {}},
    {"MaskWithoutLayer0", {0, 0, 0}, {0, 0, 1}, 100, ~Physics::LayerBit(0), kIgnore, "", 0, {}},
    {"IgnoreRaycastSkippedByDefault", {3, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Wall3", 7.5f, {0, 0, -1}},
    {"IgnoreRaycastSeenByAllLayers", {3, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, kIgnore, "Unseen", 3.5f, {0, 0, -1}},
    {"OnlyLayer2", {3, 0, 0}, {0, 0, 1}, 100, Physics::LayerBit(2), kIgnore, "Unseen", 3.5f, {0, 0, -1}},
    {"TriggerPassedThrough", {6, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Wall6", 7.5f, {0, 0, -1}},
    {"TriggerAskedFor", {6, 0, 0}, {0, 0, 1}, 100, kDefault, kCollide, "Zone", 3.5f, {0, 0, -1}},
    {"OnlyLayer5", {6, 0, 0}, {0, 0, 1}, 100, Physics::LayerBit(5), kCollide, "Wall6", 7.5f, {0, 0, -1}},
    {"DisabledAndHiddenInvisible", {9, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, kCollide, "Wall9", 7.5f, {0, 0, -1}},
    {"YawedBoxFace", {12.3f, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Yawed", 6 + 0.3f - 2 * kDiag, {kDiag, 0, -kDiag}},
    {"YawedBoxSide", {0, 0, 6.3f}, {1, 0, 0}, 100, kDefault, kIgnore, "Yawed", 12 + 0.3f - 2 * kDiag, {-kDiag, 0, kDiag}},
    {"StartInsideBoxIsNotHit", {15, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Beyond", 4.5f, {0, 0, -1}},
    {"StartInsideBoxGoingBack", {15, 0, 0.5f}, {0, 0, -1}, 100, kDefault, kIgnore, "", 0, {}},
    {"Sphere", {18, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Ball", 5, {0, 0, -1}},
    {"CapsuleCap", {21, 1.2f, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Pill", 6 - std::sqrt(0.25f - 0.04f), {0, 0.4f, -0.9165f}},
    {"CapsuleTopMissed", {21, 1.6f, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "", 0, {}},
    {"MeshFront", {24.5f, 0.5f, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Quad", 7, {0, 0, -1}},
    {"MeshBack", {24.5f, 0.5f, 10}, {0, 0, -1}, 100, kDefault, kIgnore, "Quad", 3, {0, 0, 1}},
    {"ScaledAndCentredChild", {27, 0, 0}, {0, 0, 1}, 100, kDefault, kIgnore, "Stretched", 5.5f, {0, 0, -1}},
    {"ScaledFromAbove", {27, 5, 8.4f}, {0, -1, 0}, 100, kDefault, kIgnore, "Stretched", 4.5f, {0, 1, 0}},
    {"ScaledMissBeyondEnd", {27, 5, 8.6f}, {0, -1, 0}, 100, kDefault, kIgnore, "", 0, {}},
};

TEST_P(RaycastCases, Hit) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(scene, c.origin, c.direction, c.length, hit, c.mask, c.triggers);
    if (std::string(c.expect).empty()) {
        EXPECT_FALSE(got) << "hit " << (got && hit.collider ? hit.collider->gameObject().name : "?");
        return;
    }
    ASSERT_TRUE(got);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name, c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance, 2e-3f);
    // Curved shapes go through GJK, whose normals are good to about 0.5 %.
    ExpectNear(hit.normal, c.normal, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Lanes, RaycastCases, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, DegenerateRaysHitNothing) {
    Scene scene;
    AddBox(scene, "Box", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 0}, 10, hit));
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 0, hit));
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, -3, hit));
    EXPECT_FALSE(Physics::Raycast(scene, {NAN, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, INFINITY, hit));
    Scene empty;
    EXPECT_FALSE(Physics::Raycast(empty, {0, 0, 0}, {0, 0, 1}, 10, hit));
    EXPECT_TRUE(Physics::OverlapSphere(empty, {0, 0, 0}, 10).empty());
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name);
    return out;
}

TEST_F(RaycastScene, OverlapSphereReportsEachColliderOnceByMask) {
    using V = std::vector<std::string>;
    // The quad's two triangles both touch the sphere: still one result.
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {24, 0, 7}, 0.5f)), V{"Quad"});
    // Around x = 3..6 at z = 4: a box on layer 2 and a trigger.
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {4.5f, 0, 4}, 1.1f)), (V{"Unseen", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {4.5f, 0, 4}, 1.1f, Physics::DefaultRaycastLayers)), V{"Zone"});
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {4.5f, 0, 4}, 1.1f, Physics::AllLayers, Physics::Triggers::Ignore)),
              V{"Unseen"});
    // Just short of touching: nothing (Bullet keeps near misses as contacts of positive distance).
    EXPECT_TRUE(Physics::OverlapSphere(scene, {0, 0, 3}, 1.45f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {0, 0, 3}, 1.55f)), V{"Near"});
    // Disabled and hidden colliders are not there.
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {9, 0, 4}, 1.6f)), V{});
    // A yawed box is found by its true shape, not its bounds: its corner region is empty.
    EXPECT_TRUE(Physics::OverlapSphere(scene, {13.2f, 0, 4.8f}, 0.2f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {12, 0, 4.8f}, 0.2f)), V{"Yawed"});
}

TEST_F(RaycastScene, ASearchFromWithinAFilterLeavesTheOuterSearchWhole) {
    using V = std::vector<std::string>;
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    btSphereShape shape(1.1f);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(4.5f, 0, 4)));
    // Each candidate's filter runs searches of its own, elsewhere and of a different size.
    std::vector<V> inner;
    std::vector<Collider*> found;
    world.Overlapping(probe, [&](const Collider&) {
        inner.push_back(Names(Physics::OverlapSphere(scene, {0, 0, 7.5f}, 2.4f)));
        return true;
    }, found);
    EXPECT_EQ(Names(found), (V{"Unseen", "Zone"}));
    ASSERT_EQ(inner.size(), 2u);
    for (const V& v : inner) EXPECT_EQ(v, (V{"Near", "Far"}));
    // And the kept list serves a plain search afterwards.
    EXPECT_EQ(Names(Physics::OverlapSphere(scene, {4.5f, 0, 4}, 1.1f)), (V{"Unseen", "Zone"}));
}

TEST(Raycast, CollidersFollowTheirTransformsWithinTheFrame) {
    Scene scene;
    BoxCollider* box = AddBox(scene, "Door", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));

    // Moved with no frame in between: the next query already sees it.
    box->transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // Moved through a parent, and across frames.
    GameObject* rig = scene.CreateObject("Rig");
    box->transform().SetParent(&rig->transform(), true);
    scene.Tick(1.0f / 60);
    rig->transform().SetPosition({0, 0, -4});
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 6}, {0, 0, 1}, 5, hit)) << "still at its old place";

    // Turned and resized at run time (a crouching player's box is half as tall).
    box->transform().SetLocalEulerAngles({0, 90, 0});
    box->SetSize({1, 2, 4});
    ASSERT_TRUE(Physics::Raycast(scene, {-10, 0, 4}, {1, 0, 0}, 20, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(scene, {0, 5, 4}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    box->SetSize({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast(scene, {0, 5, 4}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // Layer changes are read live.
    box->gameObject().layer = 7;
    EXPECT_FALSE(Physics::Raycast(scene, {0, 5, 4}, {0, -1, 0}, 20, hit, ~Physics::LayerBit(7)));
    EXPECT_TRUE(Physics::Raycast(scene, {0, 5, 4}, {0, -1, 0}, 20, hit, Physics::LayerBit(7)));

    // Destroyed: gone at once.
    scene.DestroyImmediate(rig);
    EXPECT_FALSE(Physics::Raycast(scene, {0, 5, 4}, {0, -1, 0}, 20, hit, Physics::AllLayers));
    EXPECT_EQ(scene.System<PhysicsWorld>().colliderCount(), 0u);
}

TEST(Raycast, StaticCollidersAreSeenMovedFromTheNextFrame) {
    Scene scene;
    BoxCollider* crate = AddBox(scene, "Crate", {0, 0, 5});
    crate->isStatic = true;
    scene.Tick(1.0f / 60);
    crate->transform().SetPosition({0, 0, 9});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "the same frame: still where it was";
    scene.Tick(1.0f / 60);
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST(Raycast, ReEnabledColliderIsBackWhereItsObjectIsNow) {
    Scene scene;
    BoxCollider* box = AddBox(scene, "Crate", {0, 0, 5});
    box->SetEnabled(false);
    box->transform().SetPosition({0, 0, 9});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

}  // namespace

// A collider carried out of any level at run time (a runaway speed, a NaN) would break Bullet's
// broadphase; it is out of the collision world while there, and back when it returns.
TEST(Raycast, AColliderCarriedOutOfTheWorldLeavesItUntilItReturns) {
    const float nan = std::nanf("");
    const Vec3 places[] = {{1e37f, 0, 0}, {0, -3e38f, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, {nan, 0, 5}, {0, 0, 1e10f}};
    for (const Vec3& far : places) {
        SCOPED_TRACE(far.x);
        Scene scene;
        BoxCollider* crate = AddBox(scene, "Crate", {0, 0, 5});
        AddBox(scene, "Wall", {0, 0, 12});
        AddBox(scene, "Zone", {0, 0, 20}, {4, 4, 4}, 0, true);
        RaycastHit hit;
        crate->transform().SetPosition(far);
        scene.Tick(1.0f / 60);
        ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 30, hit));
        EXPECT_EQ(&hit.collider->gameObject(), &scene.FindByName("Wall")->transform().gameObject());
        EXPECT_TRUE(Physics::OverlapSphere(scene, {0, 0, 5}, 1).empty());
        crate->transform().SetPosition({0, 0, 6});
        scene.Tick(1.0f / 60);
        ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 30, hit));
        EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    }
}
