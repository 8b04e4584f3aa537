// Colliders from level data: registered names and fields, and the data rules that refuse bad shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "physics/PhysicsTestSupport.h"
#include "platform/physics/Physics.h"
#include "platform/resources/Resources.h"

using namespace rl;

namespace {

// Writes small level files into a scratch directory, loads them through Resources and checks what
// comes out. The fixture makes the directory before each test and deletes it afterwards. A good
// level goes on through Instantiate into a Scene, where rays show that its collider fields took
// effect. The bad shapes reuse the fixture, one component per file, and must stop LoadTemplate
// with a LoadError. The last test uses no files: it calls MeshCollider::SetMesh on a live
// collider, where bad data throws DataFault.
class ColliderData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-colliders-XXXXXX").string();
        // mkdtemp overwrites the trailing X's in place, so it needs a writable buffer, and the
        // pattern then holds the real directory name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // An ofstream does not create missing directories, so Write depends on this one being
        // there.
        std::filesystem::create_directories(root_ / "levels");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The stream is a temporary: it closes at the end of the statement, so the text is on disk
    // before a loader opens it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "levels" / (name + ".json")) << text; }
    std::filesystem::path root_;
};

TEST_F(ColliderData, ALevelFileBuildsItsColliders) {
    Write("Yard", R"({"name": "Yard", "children": [
        {"name": "Crate", "layer": 4, "position": [0, 0, 6],
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 0, -1], "isStatic": true}}]},
        {"name": "Zone", "position": [3, 0, 4],
         "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]},
        {"name": "Guard", "position": [-3, 0, 6],
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}}]},
        {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {
            "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]], "indices": [0, 2, 1, 0, 3, 2]}}]}
    ]})");
    Resources resources(root_);
    Scene scene;
    resources.Instantiate(scene, *resources.LoadTemplate("levels/Yard"));
    RaycastHit hit;
    // The mask lets through layer 4 alone, so a hit also shows that the crate's layer was read.
    ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 20, hit, Physics::LayerBit(4)));
    EXPECT_EQ(hit.collider->gameObject().name, "Crate");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);  // centred 1 m nearer, 2 m deep
    // Triggers::Collide is needed because a ray that ignores triggers would pass through the zone.
    ASSERT_TRUE(Physics::Raycast(scene, {3, 0, 0}, {0, 0, 1}, 20, hit, Physics::AllLayers, Physics::Triggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    EXPECT_TRUE(hit.collider->isTrigger);
    // Centred at y = 1 with height 2, the capsule spans y = 0 to 2. Without its center field it
    // would end at y = 1 and this ray at 1.8 would miss.
    ASSERT_TRUE(Physics::Raycast(scene, {-3, 1.8f, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Guard");
    ASSERT_TRUE(Physics::Raycast(scene, {5, 3, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// One component as JSON, and a piece of the error text that its loading must produce.
struct BadShape {
    const char* name;
    const char* component;
    const char* message;
};
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }

// ColliderData already is a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadShapes : public ColliderData, public ::testing::WithParamInterface<BadShape> {};

// Two limits are told apart by their messages. A box size of 50000 passes the +-100000 bound on
// vector parts but fails the 0 to 10000 rule for sizes, while 1e10 already fails the first.
const BadShape kBadShapes[] = {
    {"NegativeBoxSize", R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})", "BoxCollider: size must be from 0 to 10000"},
    {"NegativeRadius", R"({"type": "SphereCollider", "fields": {"radius": -0.5}})", "SphereCollider: radius must be from 0 to 10000"},
    {"NegativeHeight", R"({"type": "CapsuleCollider", "fields": {"height": -2}})", "CapsuleCollider: height must be from 0 to 10000"},
    // Beyond the world's range: the navigation grid and the collision broadphase cannot take these.
    {"HugeBoxSize", R"({"type": "BoxCollider", "fields": {"size": [1, 1e10, 1]}})", "BoxCollider.size: each of x, y, z must be within +-100000"},
    {"BigBoxSize", R"({"type": "BoxCollider", "fields": {"size": [1, 50000, 1]}})", "BoxCollider: size must be from 0 to 10000"},
    {"BoxJustTooBig", R"({"type": "BoxCollider", "fields": {"size": [10000.5, 1, 1]}})", "BoxCollider: size must be from 0 to 10000"},
    {"HugeRadius", R"({"type": "SphereCollider", "fields": {"radius": 1e9}})", "SphereCollider: radius must be from 0 to 10000"},
    {"HugeCapsule", R"({"type": "CapsuleCollider", "fields": {"radius": 20000}})", "CapsuleCollider: radius must be from 0 to 10000"},
    {"CentreFarAway", R"({"type": "BoxCollider", "fields": {"center": [0, 0, 1e37]}})", "BoxCollider.center: each of x, y, z must be within +-100000"},
    {"VertexFarAway", R"({"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,0,100001]], "indices": [0, 1, 2]}})",
     "MeshCollider.vertices[2]: each of x, y, z must be within +-100000"},
    {"IndicesNotInThrees", R"({"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1]}})",
     "indices must come in threes"},
    {"IndexBeyondVertices", R"({"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1, 3]}})",
     "indices[2] = 3 is not one of the 3 vertices"},
    {"SizeNotAVector", R"({"type": "BoxCollider", "fields": {"size": 2}})", "expected [x, y, z]"},
};

TEST_P(BadShapes, AreRefusedWhenLoading) {
    Write("Bad", std::string(R"({"name": "Bad", "components": [)") + GetParam().component + "]}");
    Resources resources(root_);
    try {
        resources.LoadTemplate("levels/Bad");
        // Reached only if loading did not throw.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // A substring match, so the error may carry more text around the message.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The names become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Data, BadShapes, ::testing::ValuesIn(kBadShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCollider, SetMeshRefusesBadIndicesAndKeepsTheOldMesh) {
    Scene scene;
    GameObject* o = scene.CreateObject("Floor");
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh->indices = {0, 1, 2};
    scene.WakeSubtree(*o);
    // Index 1 is out of range with a single vertex, though the indices do come in threes.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}), DataFault);
    EXPECT_EQ(mesh->indices.size(), 3u);
    RaycastHit hit;
    // The refused list also had three indices, so it is this ray, landing inside the old triangle
    // at the origin, that shows the old mesh still collides.
    EXPECT_TRUE(Physics::Raycast(scene, {0, 1, 0}, {0, -1, 0}, 2, hit));
    // Replaced at run time: the old triangle is gone, the new one is there.
    mesh->SetMesh({{4, 0, 4}, {6, 0, 4}, {5, 0, 6}}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast(scene, {0, 1, 0}, {0, -1, 0}, 2, hit));
    EXPECT_TRUE(Physics::Raycast(scene, {5, 1, 4.5f}, {0, -1, 0}, 2, hit));
    // No triangles at all: nothing to hit, and nothing breaks.
    mesh->SetMesh({}, {});
    EXPECT_FALSE(Physics::Raycast(scene, {5, 1, 4.5f}, {0, -1, 0}, 2, hit));
    // A whole frame must also get through with the empty mesh, not just a query.
    scene.Tick(1.0f / 60);
}

}  // namespace
