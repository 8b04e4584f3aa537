// A run of the game scene on a small level written for the test: one stop in front of the
// player, one wave of the given soldiers, and the given patrol points.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "player/Player.h"
#include "platform/scene/Scene.h"
#include "support/RunFixture.h"

namespace rl::test {

struct FightFixture : RunFixture {
    struct Model {
        std::string templateName;  // under templates/
        std::string type;          // ENEMY_TYPE name
        float maxHP = 50;
        Vec3 spawn;
    };

    // Writes the level and starts the run; the wave is not active until Activate().
    void StartLevel(const std::vector<Model>& models, const std::vector<Vec3>& points, const std::string& script = "") {
        using nlohmann::json;
        auto v = [](Vec3 p) { return json::array({p.x, p.y, p.z}); };
        json wave = {{"name", "Wave0"}, {"children", json::array()}};
        json gen = json::array(), patrol = json::array(), list = json::array();
        for (size_t i = 0; i < models.size(); ++i) {
            wave["children"].push_back({{"name", "Spawn" + std::to_string(i)}, {"position", v(models[i].spawn)}});
            gen.push_back({{"ref", "Wave0/Spawn" + std::to_string(i)}});
            list.push_back({{"enemyTemplate", {{"template", "templates/" + models[i].templateName}}},
                            {"enemyType", models[i].type},
                            {"maxHP", models[i].maxHP},
                            {"moveSpeed", 3}});
        }
        for (size_t i = 0; i < points.size(); ++i) {
            wave["children"].push_back({{"name", "Point" + std::to_string(i)},
                                        {"position", v(points[i])},
                                        {"components", {{{"type", "EnemyPoint"}}}}});
            patrol.push_back({{"ref", "Wave0/Point" + std::to_string(i)}});
        }
        wave["components"] = {{{"type", "EnemyWave"},
                               {"fields", {{"enemyGenPoint", gen}, {"enemyPatrolPoint", patrol}, {"enemyModelList", list}}}}};
        json level = {
            {"name", "FightLevel"},
            {"components",
             {{{"type", "GameLevelData"},
               {"fields",
                {{"playerHP", 100},
                 {"levelSegmentList", {{{"enemyWaves", {{{"ref", "Wave0"}, {"component", "EnemyWave"}}}}}}},
                 {"playerPathList", {{{"path", {{{"ref", "Stop"}}}}}}}}}}}},
            {"children",
             {{{"name", "Floor"},
               {"position", {0, -0.5, 10}},
               {"components",
                {{{"type", "BoxCollider"}, {"fields", {{"size", {40, 1, 50}}}}},
                 {{"type", "NavMeshSource"}, {"fields", {{"walkable", true}}}}}}},
              {{"name", "Stop"}, {"position", {0, 0, 0}}},
              wave}}};
        options.levelFile = dir.Write("FightLevel.json", level.dump());
        Start(script);
    }

    Scene& scene() { return *runner->scene(); }
    GameManager& game() { return *scene().FindObjectOfType<GameManager>(); }
    GameLevelData& level() { return *game().levelData; }
    // The soldiers of the wave, in spawn order.
    std::vector<EnemyController*> Soldiers() {
        std::vector<EnemyController*> out;
        for (auto& e : level().enemyControlList)
            if (auto* s = dynamic_cast<EnemyController*>(e.Get())) out.push_back(s);
        return out;
    }
    void Activate() { level().ActiveEnemies(); }
    void Run(int frames) { runner->RunTo(runner->frame() + frames); }
    // The states one enemy went through, from the trace.
    std::vector<std::string> EnemyStates(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& e : EventsOf(Trace(), "enemy"))
            if (e["name"] == name) out.push_back(e["state"]);
        return out;
    }
};

}  // namespace rl::test
