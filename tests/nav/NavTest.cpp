// Navigation: the mesh built from level markup, agents walking it, the crowd and its capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Scene.h"

using namespace rl;

namespace {

constexpr float kDt = 1.0f / 30;

GameObject* Source(Scene& scene, const char* name, const Vec3& center, const Vec3& size, bool walkable,
                   float yaw = 0) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(center);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<NavMeshSource>()->walkable = walkable;
    scene.WakeSubtree(*o);
    return o;
}

// A 30 x 30 m ground (top at y = 0) with:
//   a wall x -0.5..0.5, z -6..6, 2 m tall;       a 2 m crate yawed 45 degrees at (8, 8);
//   a beam 3 m up over (-8, 10);                 a 0.3 m curb at (-10, -10);
//   a walkable platform 1 m high at (8, -8), too high to step onto;
//   a strip of mesh floor x 15..19, z -2..2, its triangles wound face-down;
//   a hollow rock: a mesh pyramid 6 m across and 6 m tall at (10, 1), with no bottom.
void BuildLevel(Scene& scene) {
    Source(scene, "Ground", {0, -0.5f, 0}, {30, 1, 30}, true);
    Source(scene, "Wall", {0, 1, 0}, {1, 2, 12}, false);
    Source(scene, "Crate", {8, 0.75f, 8}, {2, 1.5f, 2}, false, 45);
    Source(scene, "Beam", {-8, 3.5f, 10}, {4, 1, 1}, false);
    Source(scene, "Curb", {-10, 0.15f, -10}, {2, 0.3f, 2}, false);
    Source(scene, "Platform", {8, 0.5f, -8}, {4, 1, 4}, true);
    GameObject* strip = scene.CreateObject("Strip");
    auto* mesh = strip->AddComponent<MeshCollider>();
    mesh->vertices = {{15, 0, -2}, {19, 0, -2}, {19, 0, 2}, {15, 0, 2}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    strip->AddComponent<NavMeshSource>();
    scene.WakeSubtree(*strip);
    GameObject* rock = scene.CreateObject("Rock");
    rock->transform().SetPosition({10, 0, 1});
    auto* shell = rock->AddComponent<MeshCollider>();
    shell->vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, {0, 6, 0}};
    shell->indices = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    rock->AddComponent<NavMeshSource>()->walkable = false;
    scene.WakeSubtree(*rock);
}

NavAgent* AddAgent(Scene& scene, const std::string& name, const Vec3& at, float stoppingDistance = 0) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->stoppingDistance = stoppingDistance;
    scene.WakeSubtree(*o);
    return a;
}

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct SampleCase {
    const char* name;
    Vec3 point;
    float maxDistance;
    bool onMesh;
};
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class MeshShape : public ::testing::TestWithParam<SampleCase> {
protected:
    static void SetUpTestSuite() {
        scene_ = new Scene;
        BuildLevel(*scene_);
        built_ = scene_->System<NavWorld>().BuildNavMesh();
    }
    static void TearDownTestSuite() { delete scene_; }
    static Scene* scene_;
    static bool built_;
};
Scene* MeshShape::scene_ = nullptr;
bool MeshShape::built_ = false;

const SampleCase kSampleCases[] = {
    {"OpenGround", {-5, 0, 0}, 0.3f, true},
    {"WallFootprint", {0, 0, 0}, 0.3f, false},
    {"WallTopIsNoIsland", {0, 2, 0}, 0.6f, false},
    {"WithinAgentRadiusOfWall", {0.75f, 0, 3}, 0.1f, false},
    {"ClearOfWall", {1.3f, 0, 3}, 0.1f, true},
    {"YawedCrateCorner", {8, 0, 6.8f}, 0.1f, false},
    {"InCrateBoundsButClear", {9.6f, 0, 6.4f}, 0.1f, true},
    {"CrateTopIsNoIsland", {8, 1.5f, 8}, 0.6f, false},
    {"UnderTheBeam", {-8, 0, 10}, 0.1f, true},
    {"LowCurbIsCutToo", {-10, 0.2f, -10}, 0.25f, false},
    {"PlatformTop", {8, 1, -8}, 0.1f, true},
    {"NothingInsideThePlatform", {8, 0.05f, -8}, 0.3f, false},
    {"MeshFloorEitherWinding", {17, 0, 0}, 0.1f, true},
    {"NothingInsideAHollowRock", {10, 0, 1}, 0.3f, false},
    {"BesideTheRock", {13.8f, 0, 1}, 0.1f, true},
    {"OffTheLevel", {40, 0, 0}, 2.0f, false},
};

TEST_P(MeshShape, SamplePosition) {
    ASSERT_TRUE(built_);
    const SampleCase& c = GetParam();
    Vec3 out;
    bool got = scene_->System<NavWorld>().SamplePosition(c.point, c.maxDistance, out);
    EXPECT_EQ(got, c.onMesh) << "nearest (" << out.x << ", " << out.y << ", " << out.z << ")";
    if (got) {
        EXPECT_LE(Distance(out, c.point), c.maxDistance);
    }
}

INSTANTIATE_TEST_SUITE_P(Level, MeshShape, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks one agent around the wall; returns its position after each frame.
std::vector<Vec3> WalkAroundWall(float stoppingDistance, NavAgent** out = nullptr, Scene* keep = nullptr) {
    Scene local;
    Scene& scene = keep ? *keep : local;
    BuildLevel(scene);
    EXPECT_TRUE(scene.System<NavWorld>().BuildNavMesh());
    NavAgent* agent = AddAgent(scene, "Walker", {-5, 0, 0}, stoppingDistance);
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
    std::vector<Vec3> track;
    for (int i = 0; i < 300; ++i) {
        scene.Tick(kDt);
        track.push_back(agent->transform().position());
    }
    if (out) *out = agent;
    return track;
}

class Stopping : public ::testing::TestWithParam<float> {};

TEST_P(Stopping, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    const float stop = GetParam();
    Scene scene;
    NavAgent* agent = nullptr;
    std::vector<Vec3> track = WalkAroundWall(stop, &agent, &scene);
    const Vec3 goal{5, 0, 0};
    EXPECT_GT(scene.System<NavWorld>().PathLength({-5, 0, 0}, goal), 15.0f) << "the way round the wall";

    float walked = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        const Vec3& p = track[i];
        EXPECT_FALSE(std::fabs(p.x) < 0.5f + 0.3f && std::fabs(p.z) < 6.0f + 0.3f)
            << "frame " << i << " inside the wall at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0.0f, 0.15f) << "frame " << i;
        if (i > 0) walked += Distance(track[i - 1], p);
    }
    EXPECT_GT(walked, 15.0f - stop);
    const Vec3 end = track.back();
    EXPECT_LE(Flat(end, goal), std::max(stop, 0.1f) + 1e-3f);
    if (stop > 1) {
        EXPECT_GT(Flat(end, goal), stop - 0.6f) << "stopped as it came within reach, not at the point";
    }
    EXPECT_LE(agent->remainingDistance(), std::max(stop, 0.1f) + 1e-3f);
    EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Complete);
    EXPECT_LT(agent->velocity().Length(), 0.05f);
    EXPECT_EQ(end, track[track.size() - 30]) << "at rest for the last second";
    // Faces the way it last walked (towards +x, coming round the wall's end).
    EXPECT_GT(agent->transform().forward().x, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Distances, Stopping, ::testing::Values(0.0f, 2.0f));

TEST(NavAgent, SameInputsGiveTheSamePositions) {
    std::vector<Vec3> a = WalkAroundWall(0), b = WalkAroundWall(0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
}

TEST(NavAgent, UnreachableDestinationLeavesItAtTheNearestReachablePoint) {
    Scene scene;
    BuildLevel(scene);
    ASSERT_TRUE(scene.System<NavWorld>().BuildNavMesh());
    NavAgent* agent = AddAgent(scene, "Climber", {4, 0, -14});
    const Vec3 top{8, 1, -8};  // the platform: walkable, but nothing leads up
    EXPECT_LT(scene.System<NavWorld>().PathLength({4, 0, -14}, top), 0.0f);
    ASSERT_TRUE(agent->SetDestination(top));
    for (int i = 0; i < 600; ++i) scene.Tick(kDt);  // 20 s: many re-plans
    const Vec3 p = agent->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.15f) << "still on the ground";
    // The nearest ground is the middle of a side, 2 m out plus the agent radius; corners are 3.4 m off.
    EXPECT_LT(Flat(p, top), 2.0f + 0.4f + 0.2f) << "at the platform's foot, " << p.x << ", " << p.z;
    EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Partial);
    EXPECT_LT(agent->remainingDistance(), 0.3f);

    // Far off the mesh: refused, and the agent keeps what it had.
    EXPECT_FALSE(agent->SetDestination({200, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Partial);
    // A point inside an obstacle resolves to the floor beside it and is reached.
    ASSERT_TRUE(agent->SetDestination({0, 1, 0}));
    for (int i = 0; i < 300; ++i) scene.Tick(kDt);
    EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::Complete);
    EXPECT_LT(Flat(agent->transform().position(), agent->destination()), 0.1f);
    EXPECT_GT(Flat(agent->destination(), {0, 0, 0}), 0.5f);
}

TEST(NavAgent, ManyAgentsSentToOnePointDoNotOverlap) {
    Scene scene;
    BuildLevel(scene);  // no explicit build: the first frame with agents builds it
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 20; ++i)
        agents.push_back(AddAgent(scene, "A" + std::to_string(i), {-6.0f + static_cast<float>(i % 4), 0,
                                                                    -2.0f + static_cast<float>(i / 4)}));
    for (NavAgent* a : agents) a->SetDestination({-4, 0, 9});
    for (int i = 0; i < 450; ++i) scene.Tick(kDt);
    ASSERT_TRUE(scene.System<NavWorld>().hasNavMesh());
    for (size_t i = 0; i < agents.size(); ++i) {
        const Vec3 pi = agents[i]->transform().position();
        EXPECT_LT(Flat(pi, {-4, 0, 9}), 4.0f) << agents[i]->gameObject().name << " came";
        for (size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(pi, agents[j]->transform().position()), agents[i]->radius)
                << agents[i]->gameObject().name << " and " << agents[j]->gameObject().name;
    }
}

// Four agents side by side at x = -5, each sent 8 m along -x, on the level with a crowd of `places`.
std::vector<NavAgent*> FourWalkers(Scene& scene, int places) {
    BuildLevel(scene);
    NavWorld& nav = scene.System<NavWorld>();
    nav.settings().maxAgents = places;
    EXPECT_TRUE(nav.BuildNavMesh());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        const float z = -3.0f + 2.0f * static_cast<float>(i);
        agents.push_back(AddAgent(scene, "A" + std::to_string(i), {-5, 0, z}));
        agents.back()->SetDestination({-13, 0, z});
    }
    return agents;
}

TEST(NavAgent, ADisabledAgentStaysAndFreesItsPlaceInTheCrowd) {
    Scene scene;
    testing::internal::CaptureStderr();
    std::vector<NavAgent*> agents = FourWalkers(scene, 3);
    NavWorld& nav = scene.System<NavWorld>();
    scene.Tick(kDt);
    scene.Tick(kDt);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("crowd is full"), std::string::npos) << err;
    EXPECT_EQ(err.find("crowd is full"), err.rfind("crowd is full")) << "reported once";
    EXPECT_EQ(nav.crowdSize(), 3);
    EXPECT_FALSE(agents[3]->isOnNavMesh());
    EXPECT_EQ(agents[3]->transform().position(), (Vec3{-5, 0, 3})) << "waiting, not walking";

    agents[0]->SetEnabled(false);
    const Vec3 left = agents[0]->transform().position();
    EXPECT_EQ(nav.crowdSize(), 2);
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);
    EXPECT_EQ(agents[0]->transform().position(), left) << "a disabled agent does not move";
    EXPECT_TRUE(agents[3]->isOnNavMesh());
    EXPECT_LT(agents[3]->transform().position().x, -6.0f) << "the waiting agent took the place and walks";

    // Hiding an object counts as disabling its agent; showing it again lets it rejoin once there is room.
    agents[1]->gameObject().SetActive(false);
    agents[0]->SetEnabled(true);
    scene.Tick(kDt);
    EXPECT_EQ(nav.crowdSize(), 3);
    EXPECT_TRUE(agents[0]->isOnNavMesh());
    for (int i = 0; i < 300; ++i) scene.Tick(kDt);
    EXPECT_LT(Flat(agents[0]->transform().position(), {-13, 0, -3}), 0.1f) << "it kept its destination";
}

TEST(NavWorld, AFailedBuildLogsOneErrorAndAgentsWait) {
    Scene scene;
    NavAgent* agent = AddAgent(scene, "Lost", {0, 0, 0});
    agent->SetDestination({5, 0, 0});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene.System<NavWorld>().BuildNavMesh());
    for (int i = 0; i < 10; ++i) scene.Tick(kDt);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("navigation"), std::string::npos) << err;
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform().position(), (Vec3{0, 0, 0}));

    // Geometry arrives and the level is rebuilt: the agent joins and goes.
    BuildLevel(scene);
    ASSERT_TRUE(scene.System<NavWorld>().BuildNavMesh());
    for (int i = 0; i < 150; ++i) scene.Tick(kDt);
    EXPECT_LT(Flat(agent->transform().position(), {5, 0, 0}), 0.1f);
}

TEST(NavAgent, WarpStopAndExternalMoves) {
    Scene scene;
    BuildLevel(scene);
    ASSERT_TRUE(scene.System<NavWorld>().BuildNavMesh());
    NavAgent* agent = AddAgent(scene, "Runner", {-5, 0.7f, -10});
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f) << "snapped to the ground when it joined";
    agent->SetDestination({-5, 0, -14});
    agent->SetStopped(true);
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);
    EXPECT_LT(Flat(agent->transform().position(), {-5, 0, -10}), 0.01f) << "stopped agents stay";
    EXPECT_TRUE(agent->isStopped());
    agent->SetStopped(false);
    for (int i = 0; i < 30; ++i) scene.Tick(kDt);
    EXPECT_LT(agent->transform().position().z, -11.0f);

    // Warped to the far side of the wall: goes on to its destination from there.
    ASSERT_TRUE(agent->Warp({6, 0, 0}));
    EXPECT_LT(Flat(agent->transform().position(), {6, 0, 0}), 0.01f);
    EXPECT_FALSE(agent->Warp({60, 0, 60}));
    EXPECT_FALSE(agent->isOnNavMesh());
    // Game code moving the object itself counts as a warp too.
    agent->transform().SetPosition({12, 0, 12});
    scene.Tick(kDt);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(agent->transform().position(), {12, 0, 12}), 0.2f);
    for (int i = 0; i < 300; ++i) scene.Tick(kDt);
    EXPECT_LT(Flat(agent->transform().position(), {-5, 0, -14}), 0.1f);
    agent->ResetPath();
    EXPECT_EQ(agent->pathStatus(), NavAgent::PathStatus::None);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

}  // namespace

// Growing a built crowd takes in the agents that waited for a place; the walkers keep where they
// are and where they go. Shrinking it leaves the agents beyond the new size waiting.
TEST(NavAgent, ACrowdResizedAfterTheBuildTakesTheWaitingAgents) {
    Scene scene;
    testing::internal::CaptureStderr();
    std::vector<NavAgent*> agents = FourWalkers(scene, 2);
    NavWorld& nav = scene.System<NavWorld>();
    for (int i = 0; i < 10; ++i) scene.Tick(kDt);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(nav.crowdSize(), 2);
    const Vec3 walked = agents[0]->transform().position();
    ASSERT_LT(walked.x, -5.1f);

    nav.SetCrowdCapacity(4);
    EXPECT_EQ(nav.settings().maxAgents, 4);
    EXPECT_EQ(nav.crowdSize(), 4);
    EXPECT_LT(Distance(agents[0]->transform().position(), walked), 0.05f) << "keeps its place";
    for (int i = 0; i < 300; ++i) scene.Tick(kDt);
    for (NavAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh()) << a->gameObject().name;
        EXPECT_LT(Distance(a->transform().position(), a->destination()), 0.3f) << a->gameObject().name;
    }

    testing::internal::CaptureStderr();
    nav.SetCrowdCapacity(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(nav.crowdSize(), 1);
    EXPECT_TRUE(agents[0]->isOnNavMesh());
    EXPECT_FALSE(agents[1]->isOnNavMesh());
}
