// The player's soldier: walking a path point by point, route turns, poses and their collider.
#include <gtest/gtest.h>

#include <filesystem>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/physics/BoxCollider.h"
#include "player/Player.h"
#include "support/RunFixture.h"

using namespace rl;
using namespace rl::test;
namespace fs = std::filesystem;

namespace {

// The bundled resources with Level1's paths replaced.
struct PathFixture : RunFixture {
    // The fixture's own copy of the resources: the constructor rewrites a level in it and points
    // options.resources there, so the bundled files stay as they are and each test has its own
    // paths.
    TempDir res;
    explicit PathFixture(const nlohmann::json& path1Points, const nlohmann::json& path1Refs) {
        fs::copy(RIDGELINE_SOURCE_RESOURCES, res.path(), fs::copy_options::recursive);
        nlohmann::json level = nlohmann::json::parse(std::ifstream(std::string(RIDGELINE_TEST_DATA) + "/levels/Tour.json"));
        for (auto& c : level["children"])
            if (c["name"] == "Paths")
                for (auto& p : c["children"])
                    if (p["name"] == "Path1") p["children"] = path1Points;
        // Entry 1 of playerPathList is the segment the tests wait for with RunUntil. Its refs name
        // points by path, so each RefTo name needs a Point of the same name in path1Points.
        level["components"][0]["fields"]["playerPathList"][1]["path"] = path1Refs;
        res.Write("levels/Level1.json", level.dump(1));
        options.resources = res.path();
    }
    Player& Soldier() { return *GameManager::instance->player; }
    // Steps until the state and the segment both match. The limit is an absolute frame number, not
    // a number of steps, and reaching it ends the loop without a failure, so callers assert the
    // state afterwards.
    void RunUntil(GameManager::GAME_STATE s, int segment, long long limit = 3000) {
        while (runner->frame() < limit && !(GameManager::instance->currentGameState == s &&
                                            GameManager::instance->levelData->currentSegment == segment))
            runner->Step();
    }
};

nlohmann::json Point(const char* name, float x, float z, const char* tag = nullptr, float y = 0) {
    nlohmann::json p = {{"name", name}, {"position", {x, y, z}}};
    if (tag) p["tag"] = tag;
    return p;
}
nlohmann::json RefTo(const char* name) { return {{"ref", std::string("Paths/Path1/") + name}}; }

}  // namespace

TEST(Player, TurnTagsActOnlyBeforeTheLastPoint) {
    PathFixture f({Point("A", 0, 16), Point("B", 0, 20, "TurnRight"), Point("C", 5, 20, "TurnLeft")},
                  {RefTo("A"), RefTo("B"), RefTo("C")});
    f.Start("10 call GameManager.TapToPlay\n");
    f.RunUntil(GameManager::GAME_STATE::PLAYER_MOVING, 1);
    ASSERT_EQ(GameManager::instance->levelData->currentSegment, 1);
    EXPECT_EQ(GameManager::instance->camScript->currentDirection, GameCamera::CAM_DIRECTION::UP);
    f.RunUntil(GameManager::GAME_STATE::COVER, 1);
    ASSERT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::COVER);
    // One right turn at B; the left tag on the stop C does nothing.
    EXPECT_EQ(GameManager::instance->camScript->currentDirection, GameCamera::CAM_DIRECTION::RIGHT);
    // Indices count from 0, so 2 is C, the last of the three points.
    EXPECT_EQ(f.Soldier().currentPathIndex(), 2);
}

// B lies 2 units above A's height. The soldier keeps walking with index 1, B's own, and cover
// never comes, so RunUntil is expected to run out at frame 2400.
TEST(Player, APointOffTheWalkingHeightIsNeverReached) {
    PathFixture f({Point("A", 0, 16), Point("B", 0, 20, nullptr, 2.0f)}, {RefTo("A"), RefTo("B")});
    f.Start("10 call GameManager.TapToPlay\n");
    f.RunUntil(GameManager::GAME_STATE::COVER, 1, 2400);
    EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::PLAYER_MOVING);
    EXPECT_EQ(f.Soldier().currentPathIndex(), 1);
}

TEST(Player, PosesSetTheColliderHeightAndDeathSwitchesItOff) {
    RunFixture f;
    f.Start();
    f.runner->RunTo(1);
    Player& p = *GameManager::instance->player;
    auto* box = p.gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A copy taken before any pose, to show below that a pose resizes the box without moving its
    // centre.
    Vec3 center = box->center;
    p.Cover();
    EXPECT_EQ(box->size, (Vec3{1, 0.75f, 1}));
    p.Fire();
    EXPECT_EQ(box->size, (Vec3{1, 1.9f, 1}));
    EXPECT_EQ(box->center, center);
    p.DieAnimation();
    EXPECT_FALSE(box->enabled());
    p.Respawn();
    EXPECT_TRUE(box->enabled());
    // Respawn came after DieAnimation, yet the newest anim event must still be the death: Respawn
    // turns the collider back on but starts no pose.
    auto anims = EventsOf(f.Trace(), "anim");
    ASSERT_GE(anims.size(), 4u);
    EXPECT_EQ(anims.back()["state"], "die") << "the death pose stays until the next Cover or Fire";
}
