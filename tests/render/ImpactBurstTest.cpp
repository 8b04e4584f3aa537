// Bullet marks burst in the look of what they struck: blood from a body, sparks from metal, dust from the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anim/SoldierRig.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ImpactBurst.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace rl::test {
namespace {

using Surface = ImpactBurst::Surface;

struct SurfaceCase {
    const char* what;
    const char* root;    // the struck object's top ancestor
    const char* struck;  // the struck object under it, or nullptr for the root itself
    bool body;           // the root carries an animated body
    Surface expected;
};

class ImpactBurstTest : public ::testing::TestWithParam<SurfaceCase> {
protected:
    // The case's object at the origin, one metre across, its collider on the struck part.
    GameObject* Build(const SurfaceCase& c) {
        GameObject* root = scene.CreateObject(c.root);
        if (c.body) root->AddComponent<Animator>()->rig = {"rigs/soldier", SoldierRig()};
        GameObject* struck = root;
        if (c.struck) {
            struck = scene.CreateObject(c.struck);
            struck->transform().SetParent(&root->transform(), false);
        }
        struck->AddComponent<BoxCollider>()->size = {1, 1, 1};
        scene.WakeSubtree(*root);
        return struck;
    }
    Services services;
    Scene scene{services, "impact-test"};
};

TEST_P(ImpactBurstTest, KnowsWhatWasStruck) {
    const SurfaceCase& c = GetParam();
    EXPECT_EQ(ImpactBurst::SurfaceOf(*Build(c), {"ArmedCar", "Barrel"}), c.expected) << c.what;
}

// The bundled bullet mark, placed on the object's near face as a tracer leaves it, plays the
// matching burst and no other.
TEST_P(ImpactBurstTest, TheBulletMarkPlaysTheMatchingBurst) {
    const SurfaceCase& c = GetParam();
    Build(c);
    Resources resources(RIDGELINE_SOURCE_RESOURCES);
    // Facing into the face at z = -0.5 (its forward is +z), a hair in front of it.
    GameObject* mark = resources.Instantiate(scene, *resources.LoadTemplate("templates/DecalBulletHole"), nullptr,
                                             Vec3{0.1f, 0.2f, -0.51f}, Quat::Identity());
    scene.Tick(1.0f / 60);
    const char* expected = c.expected == Surface::Flesh ? "Blood" : c.expected == Surface::Metal ? "Sparks" : "Dust";
    for (const char* burst : {"Dust", "Blood", "Sparks"}) {
        auto* e = mark->transform().Find(burst)->gameObject().GetComponent<ParticleEmitter>();
        ASSERT_NE(e, nullptr) << burst;
        if (std::string(burst) == expected)
            EXPECT_GT(e->particles().size(), 4u) << c.what << ": " << burst;
        else
            EXPECT_TRUE(e->particles().empty()) << c.what << ": " << burst;
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, ImpactBurstTest,
                         ::testing::Values(SurfaceCase{"a crate", "Crate", nullptr, false, Surface::Dust},
                                           SurfaceCase{"the ground", "Ground", "Floor", false, Surface::Dust},
                                           SurfaceCase{"a soldier's body", "Enemy", nullptr, true, Surface::Flesh},
                                           SurfaceCase{"a part of a soldier", "Soldier", "Chest", true, Surface::Flesh},
                                           SurfaceCase{"a barrel of a level", "Barrel0_1", nullptr, false, Surface::Metal},
                                           SurfaceCase{"a car's hull", "ArmedCar", "Hull", false, Surface::Metal},
                                           SurfaceCase{"a name only containing metal", "OldBarrel", nullptr, false, Surface::Dust}));

// Copies of one burst at different places do not all fly alike: each mark reseeds its emitters.
TEST(ImpactBurstSeeds, MarksAtDifferentPlacesBurstDifferently) {
    Services services;
    Scene scene{services, "impact-seeds"};
    GameObject* wall = scene.CreateObject("Wall");
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    scene.WakeSubtree(*wall);
    Resources resources(RIDGELINE_SOURCE_RESOURCES);
    auto tmpl = resources.LoadTemplate("templates/DecalBulletHole");
    std::vector<Vec3> first;
    for (float x : {-2.0f, 1.5f}) {
        GameObject* mark = resources.Instantiate(scene, *tmpl, nullptr, Vec3{x, 0, -0.51f}, Quat::Identity());
        scene.Tick(1.0f / 60);
        const auto& ps = mark->transform().Find("Dust")->gameObject().GetComponent<ParticleEmitter>()->particles();
        ASSERT_FALSE(ps.empty());
        first.push_back(ps.front().velocity);
    }
    EXPECT_GT((first[0] - first[1]).Length(), 1e-3f);
}

}  // namespace
}  // namespace rl::test
