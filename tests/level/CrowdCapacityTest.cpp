// The navigation crowd is sized by the level: every soldier of a wave walks, none waits at its
// spawn point for a free place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "enemies/EnemyBase.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "support/RunFixture.h"
#include "support/TempDir.h"

using namespace rl;
using Json = nlohmann::json;

namespace {

class CrowdTestEnemy : public EnemyBase {};
RL_REGISTER_COMPONENT(CrowdTestEnemy) { EnemyBase::Describe(t); }
const bool crowdTestEnemyRegistered = (RegisterType_CrowdTestEnemy(TypeRegistry::Get()), true);

Json JRef(const std::string& p) { return {{"ref", p}}; }

// A run level whose segment k holds waves of waves[k][w] enemies each.
Json LevelOf(const std::vector<std::vector<int>>& segments, std::optional<int> capacity) {
    Json model = {{"enemyTemplate", {{"template", "templates/CrowdTestEnemy"}}}, {"enemyType", "Soldier"}};
    Json children = Json::array(), segmentList = Json::array(), paths = Json::array();
    for (size_t s = 0; s < segments.size(); ++s) {
        Json waves = Json::array();
        for (size_t w = 0; w < segments[s].size(); ++w) {
            const std::string name = "W" + std::to_string(s) + "_" + std::to_string(w);
            Json gen = Json::array(), models = Json::array(), points = Json::array();
            for (int i = 0; i < segments[s][w]; ++i) {
                gen.push_back(JRef(name + "/G"));
                models.push_back(model);
            }
            children.push_back({{"name", name},
                                {"components", {{{"type", "EnemyWave"},
                                                 {"fields", {{"enemyGenPoint", gen},
                                                             {"enemyPatrolPoint", {JRef(name + "/P")}},
                                                             {"enemyModelList", models}}}}}},
                                {"children", {{{"name", "G"}}, {{"name", "P"}, {"components", {{{"type", "EnemyPoint"}}}}}}}});
            waves.push_back(JRef(name));
        }
        segmentList.push_back({{"enemyWaves", waves}});
        paths.push_back({{"path", s == 0 ? Json{JRef("A")} : Json{JRef("A"), JRef("B")}}});
    }
    children.push_back({{"name", "A"}});
    children.push_back({{"name", "B"}});
    Json fields = {{"currentLevelType", "PLAYER_RUN"}, {"playerHP", 100}, {"levelSegmentList", segmentList},
                   {"playerPathList", paths}};
    if (capacity) fields["crowdCapacity"] = *capacity;
    return {{"name", "Level"}, {"components", {{{"type", "GameLevelData"}, {"fields", fields}}}}, {"children", children}};
}

}  // namespace

// The capacity a level asks for, or room for every soldier of its waves (the fallen of one stop
// may still stand when the next stop's soldiers join) and the player.
TEST(CrowdCapacity, FollowsTheLevel) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> segments;
        std::optional<int> capacity;
        int expect;
    };
    const Case cases[] = {
        {"small level: room for its soldiers only", {{3}, {2, 2}}, std::nullopt, 7 + 8},
        {"every segment counts", {{5}, {130}}, std::nullopt, 135 + 8},
        {"waves of every segment add up", {{100, 50}, {120}}, 0, 270 + 8},
        {"level's own figure, even below the automatic one", {{300}}, 20, 20},
        {"level's own figure above the automatic one", {{10}}, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.Write("templates/CrowdTestEnemy.json", R"({"name": "E", "components": [{"type": "CrowdTestEnemy"}]})");
        dir.Write("levels/L.json", LevelOf(c.segments, c.capacity).dump());
        Resources res(dir.path());
        auto tmpl = res.LoadTemplate("levels/L");
        Scene scene;
        GameObject* root = res.Instantiate(scene, *tmpl);
        auto* level = root->GetComponent<GameLevelData>();
        ASSERT_NE(level, nullptr);
        // Navigation comes after the level, as in the game (its mesh is built from the level).
        NavWorld& nav = scene.System<NavWorld>();
        level->Awake();  // as Init does before the first enemies join
        EXPECT_EQ(level->CrowdCapacity(), c.expect);
        EXPECT_EQ(nav.settings().maxAgents, c.expect);
    }
}

TEST(CrowdCapacity, OutOfRangeFigureIsRefused) {
    for (int bad : {-1, GameLevelData::kMaxCrowdCapacity + 1}) {
        SCOPED_TRACE(bad);
        test::TempDir dir;
        dir.Write("templates/CrowdTestEnemy.json", R"({"name": "E", "components": [{"type": "CrowdTestEnemy"}]})");
        dir.Write("levels/L.json", LevelOf({{1}}, bad).dump());
        Resources res(dir.path());
        try {
            res.LoadTemplate("levels/L");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("crowdCapacity"), std::string::npos) << e.what();
        }
    }
}

// The 300 soldiers of the stress level, with their patrol points moved 4 m towards the player so
// that each has to walk: once the run starts every one is in the crowd and leaves its spawn point.
TEST(CrowdCapacity, EverySoldierOfTheStressWaveWalks) {
    test::RunFixture f;
    std::ifstream in(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels" / "Stress.json");
    Json level = Json::parse(in);
    int moved = 0;
    std::function<void(Json&)> walk = [&](Json& o) {
        if (o.value("name", "").rfind("Patrol", 0) == 0 && o.contains("position")) {
            o["position"][2] = o["position"][2].get<float>() - 4.0f;
            ++moved;
        }
        if (o.contains("children"))
            for (Json& c : o["children"]) walk(c);
    };
    walk(level);
    ASSERT_EQ(moved, 300);
    f.options.levelFile = f.dir.Write("Stress.json", level.dump());
    f.Start("5 call GameManager.TapToPlay\n");
    f.runner->RunTo(400);
    GameLevelData& data = *GameManager::instance->levelData;
    EnemyWave& wave = data.CurrentWave();
    ASSERT_EQ(data.enemyControlList.size(), 300u);
    int waiting = 0, still = 0;
    for (size_t i = 0; i < data.enemyControlList.size(); ++i) {
        EnemyBase* e = data.enemyControlList[i].Get();
        ASSERT_NE(e, nullptr);
        auto* agent = e->gameObject().GetComponent<NavAgent>();
        ASSERT_NE(agent, nullptr);
        if (!agent->isOnNavMesh()) ++waiting;
        if (Distance(e->transform().position(), wave.enemyGenPoint[i]->position()) < 2.0f) ++still;
    }
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(still, 0);
}
