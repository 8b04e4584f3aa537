// Queries re-place only the colliders whose object or one of its ancestors moved, or whose shape
// was noted as changed; the frame's sync picks up any changed shape.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl::test {
namespace {

TEST(ColliderSync, AQueryReplacesOnlyWhatChanged) {
    Scene scene;
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    std::vector<BoxCollider*> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(AddBox(scene, "Box", {static_cast<float>(3 * i), 0, 10}));
    GameObject* rig = scene.CreateObject("Rig");
    GameObject* arm = scene.CreateObject("Arm", rig);
    BoxCollider* hand = Attach<BoxCollider>(scene.CreateObject("Hand", arm), [](BoxCollider&) {});
    BoxCollider* held = Attach<BoxCollider>(scene.CreateObject("Held", arm), [](BoxCollider&) {});
    SphereCollider* ball = Attach<SphereCollider>(Place(scene, "Ball", {150, 0, 10}), [](SphereCollider&) {});
    CapsuleCollider* pill = Attach<CapsuleCollider>(Place(scene, "Pill", {160, 0, 10}), [](CapsuleCollider&) {});
    GameObject* cart = scene.CreateObject("Cart");  // no collider of its own
    RaycastHit hit;
    Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 1, hit);

    struct Case {
        const char* name;
        std::function<void()> change;
        uint64_t replaced;
        Vec3 rayFrom;  // a ray along +z from here must hit the changed shape at `distance`
        float distance;
        float tolerance = 1e-3f;  // Bullet's rays meet a capsule's side a few millimetres off
    };
    const Case cases[] = {
        {"nothing", [] {}, 0, {0, 0, 0}, 9.5f},
        {"one root moved", [&] { crowd[5]->transform().SetPosition({15, 0, 20}); }, 1, {15, 0, 0}, 19.5f},
        {"a grandparent moved carries both grandchildren",
         [&] { rig->transform().SetPosition({-50, 0, 30}); }, 2, {-50, 0, 0}, 29.5f},
        {"a middle object turned", [&] { arm->transform().SetLocalEulerAngles({0, 90, 0}); }, 2, {-50, 0, 0}, 29.5f},
        {"set to the same place still counts as a change",
         [&] { crowd[7]->transform().SetPosition(crowd[7]->transform().position()); }, 1, {21, 0, 0}, 9.5f},
        {"re-parented keeping its place", [&] { held->transform().SetParent(nullptr, true); }, 1, {-50, 0, 0}, 29.5f},
        // Shape fields are read by the frame's own sync, or by the next query once noted.
        {"a shape field changed and noted",
         [&] {
             crowd[9]->size = {1, 1, 3};
             crowd[9]->NoteShapeChanged();
         },
         1, {27, 0, 0}, 8.5f},
        {"a centre changed and noted",
         [&] {
             crowd[11]->center = {0, 0, -1};
             crowd[11]->NoteShapeChanged();
         },
         1, {33, 0, 0}, 8.5f},
        {"a sphere's radius changed, then a frame",
         [&] {
             ball->radius = 1.5f;
             scene.Tick(1.0f / 60);
         },
         1, {150, 0, 0}, 8.5f},
        {"a capsule's radius changed, then a frame",
         [&] {
             pill->radius = 1;
             scene.Tick(1.0f / 60);
         },
         1, {160, 0, 0}, 9},
        // Height 2 at radius 1 is a ball, which a ray at y = 1.2 passes over; at 5 it is a capsule.
        {"a capsule's height changed and noted",
         [&] {
             pill->height = 5;
             pill->NoteShapeChanged();
         },
         1, {160, 1.2f, 0}, 9, 0.01f},
        // A collider taken into another chain moves with its new ancestors, not its old ones.
        {"re-parented under a bare cart", [&] { crowd[13]->transform().SetParent(&cart->transform(), true); }, 1,
         {39, 0, 0}, 9.5f},
        {"the cart moved carries it", [&] { cart->transform().SetPosition({-10, 0, 0}); }, 1, {29, 0, 0}, 9.5f},
        {"taken out again", [&] { crowd[13]->transform().SetParent(nullptr, true); }, 1, {29, 0, 0}, 9.5f},
        {"the cart it left moved", [&] { cart->transform().SetPosition({-20, 0, 0}); }, 0, {29, 0, 0}, 9.5f},
        {"more moved than are noted one by one",
         [&] {
             for (int i = 20; i < 40; ++i) crowd[i]->transform().SetPosition({static_cast<float>(3 * i), 0, 11});
         },
         20, {60, 0, 0}, 10.5f},
        {"nothing again", [] {}, 0, {60, 0, 0}, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = world.placements();
        c.change();
        ASSERT_TRUE(Physics::Raycast(scene, c.rayFrom, {0, 0, 1}, 100, hit));
        EXPECT_EQ(world.placements() - before, c.replaced);
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
    }
    // The frame's own sync re-places nothing more after a query.
    const uint64_t before = world.placements();
    scene.Tick(1.0f / 60);
    EXPECT_EQ(world.placements(), before);
    (void)hand;
}

// What moved in one scene is seen by that scene's queries, whichever scene asked first, and an
// object freed after it moved is no trouble.
TEST(ColliderSync, MovesAreSeenAcrossScenesAndPastFreedObjects) {
    Scene a, b;
    BoxCollider* inA = AddBox(a, "A", {0, 0, 10});
    BoxCollider* inB = AddBox(b, "B", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(a, {0, 0, 0}, {0, 0, 1}, 100, hit));
    ASSERT_TRUE(Physics::Raycast(b, {0, 0, 0}, {0, 0, 1}, 100, hit));

    inB->transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast(a, {0, 0, 0}, {0, 0, 1}, 100, hit));  // a's query takes b's notes
    EXPECT_EQ(hit.collider, inA);
    ASSERT_TRUE(Physics::Raycast(b, {0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, inB);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    inB->transform().SetPosition({0, 0, 40});
    {
        Scene gone;
        AddBox(gone, "Gone", {0, 0, 0})->transform().SetPosition({1, 0, 0});
    }  // freed while its move is noted
    ASSERT_TRUE(Physics::Raycast(b, {0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 39.5f, 1e-3f);

    // Listed for b's next query by a's, then one of them leaves b before b asks: the others are
    // still re-placed, and the one gone is not touched.
    BoxCollider* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = AddBox(b, "Row", {10.0f + 3 * i, 0, 10});
    ASSERT_TRUE(Physics::Raycast(b, {10, 0, 0}, {0, 0, 1}, 100, hit));
    for (int i = 0; i < 3; ++i) rows[i]->transform().SetPosition({10.0f + 3 * i, 0, 30});
    ASSERT_TRUE(Physics::Raycast(a, {0, 0, 0}, {0, 0, 1}, 100, hit));
    b.DestroyImmediate(&rows[0]->gameObject());
    rows[1]->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(b, {10, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_FALSE(Physics::Raycast(b, {13, 0, 0}, {0, 0, 1}, 100, hit));
    ASSERT_TRUE(Physics::Raycast(b, {16, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, rows[2]);
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    rows[1]->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(b, {13, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
}

}  // namespace
}  // namespace rl::test
