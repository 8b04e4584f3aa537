// The small level the fight tests are played on: one stop for the player at the origin, a floor
// to walk on, and one wave of the given enemies with the given patrol points.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace rl::test {

struct FightModel {
    std::string templateName;  // under templates/
    std::string type;          // ENEMY_TYPE name
    float maxHP = 50;
    Vec3 spawn;
};

// The level as template JSON: the wave is "Wave0", its spawn points "Wave0/Spawn<i>" and its patrol
// points "Wave0/Point<i>".
inline nlohmann::json FightLevel(const std::vector<FightModel>& models, const std::vector<Vec3>& points) {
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
    return {{"name", "FightLevel"},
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
}

}  // namespace rl::test
