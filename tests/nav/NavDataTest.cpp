// Navigation markup and agents from level data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

using namespace rl;

namespace {

// Gives each test a folder of its own, where it writes level files and loads them by name; the
// folder is removed when the test ends.
class NavData : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the string's
        // writable buffer, and root_ is taken from the string afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "rl-nav-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "levels");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before a loader opens the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / "levels" / (name + ".json")) << text; }
    // Inside the fixture this name hides the exception type, which is why the catch spells out
    // rl::LoadError.
    std::string LoadError(const std::string& name) {
        Resources resources(root_);
        try {
            resources.LoadTemplate("levels/" + name);
        } catch (const rl::LoadError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root_;
};

// The block covers x -1 to 1 and z -4 to 4, right across the enemy's straight line from x -4 to 4,
// so the enemy has to walk round one end. The sniper sets no speed and keeps the default.
TEST_F(NavData, ALoadedLevelIsWalkedByItsAgents) {
    Write("Court", R"({"name": "Court", "children": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavMeshSource"}]},
        {"name": "Block", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 2, 8]}},
            {"type": "NavMeshSource", "fields": {"walkable": false}}]},
        {"name": "Enemy", "position": [-4, 0, 0], "components": [
            {"type": "NavAgent", "fields": {"speed": 6, "stoppingDistance": 1.5, "radius": 0.3,
                                            "acceleration": 40, "angularSpeed": 0}}]},
        {"name": "Sniper", "position": [-4, 0, 4], "rotation": [0, 180, 0], "components": [
            {"type": "NavAgent", "fields": {"updateRotation": false}}]}
    ]})");
    Resources resources(root_);
    Scene scene;
    GameObject* level = resources.Instantiate(scene, *resources.LoadTemplate("levels/Court"));
    ASSERT_TRUE(scene.System<NavWorld>().BuildNavMesh());
    NavAgent* agent = level->transform().Find("Enemy")->gameObject().GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 6.0f);
    EXPECT_EQ(agent->radius, 0.3f);
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    NavAgent* sniper = level->transform().Find("Sniper")->gameObject().GetComponent<NavAgent>();
    ASSERT_TRUE(sniper->SetDestination({4, 0, 4}));
    float fastest = 0;
    Vec3 lastHeading;
    // 120 ticks of 1/30 are 4 seconds: enough for 24 units at speed 6, well over the straight 8
    // even with the detour.
    for (int i = 0; i < 120; ++i) {
        scene.Tick(1.0f / 30);
        const Vec3 v = agent->velocity();
        fastest = std::max(fastest, v.Length());
        // Near standstill the direction says little, and a zero velocity has none, so the last
        // clear heading is kept for the check after the walk.
        if (v.Length() > 0.2f) lastHeading = Vec3{v.x, 0, v.z}.Normalized();
    }
    const Vec3 p = agent->transform().position();
    // The agent may stop anywhere within its stoppingDistance of 1.5 from the goal; height is left
    // out and 1e-3 allows for rounding.
    EXPECT_LE(std::hypot(p.x - 4, p.z), 1.5f + 1e-3f);
    EXPECT_GT(fastest, 4.0f) << "uses its own speed, above the default 3.5";
    // Turned at once (angularSpeed 0) to the way it last walked; the sniper walked backwards, still facing -z.
    EXPECT_GT(Dot(agent->transform().forward(), lastHeading), 0.99f);
    EXPECT_GT(sniper->transform().position().x, 3.0f);
    EXPECT_LT(sniper->transform().forward().z, -0.99f);
}

struct BadMarkup {
    const char* name;
    const char* components;
    const char* message;
};
void PrintTo(const BadMarkup& c, std::ostream* os) { *os << c.name; }

// NavData already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BadMarkups : public NavData, public ::testing::WithParamInterface<BadMarkup> {};

const BadMarkup kBadMarkups[] = {
    {"SourceWithoutGeometry", R"({"type": "NavMeshSource"})", "needs a BoxCollider or a MeshCollider"},
    {"SourceOnASphere", R"({"type": "SphereCollider"}, {"type": "NavMeshSource"})", "needs a BoxCollider or a MeshCollider"},
    {"NegativeSpeed", R"({"type": "NavAgent", "fields": {"speed": -1}})", "speed must not be negative"},
    {"ZeroRadius", R"({"type": "NavAgent", "fields": {"radius": 0}})", "radius must be above 0 and at most 10000"},
    {"HugeRadius", R"({"type": "NavAgent", "fields": {"radius": 1e6}})", "radius must be above 0 and at most 10000"},
    {"WalkableNotABool", R"({"type": "BoxCollider"}, {"type": "NavMeshSource", "fields": {"walkable": 1}})",
     "expected true or false"},
};

TEST_P(BadMarkups, AreRefusedWhenLoading) {
    Write("Bad", std::string(R"({"name": "Bad", "components": [)") + GetParam().components + "]}");
    const std::string error = LoadError("Bad");
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Case names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Data, BadMarkups, ::testing::ValuesIn(kBadMarkups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
