// Shared by the hardening tests: running the built program without a shell, and small levels
// written by the tests themselves so that they do not move when the bundled levels change.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace rl::test {

inline nlohmann::json JRef(const std::string& path) { return {{"ref", path}}; }

inline nlohmann::json Soldier() {
    return {{"enemyTemplate", {{"template", "templates/Soldier"}}}, {"enemyType", "Soldier"}, {"maxHP", 50}, {"moveSpeed", 3}};
}

// A playable one-segment run level: a floor, a path of two stops, one wave with `models`
// soldiers on as many spawn points and `patrols` patrol points.
inline nlohmann::json SmallLevel(int models, int patrols) {
    using nlohmann::json;
    json gen = json::array(), patrol = json::array(), list = json::array(), points = json::array();
    for (int i = 0; i < models; ++i) {
        gen.push_back(JRef("Segment0/Wave0/G" + std::to_string(i)));
        list.push_back(Soldier());
        points.push_back({{"name", "G" + std::to_string(i)}, {"position", {-6 + 4 * i, 0, 26 + (i % 2) * 2}}});
    }
    for (int i = 0; i < patrols; ++i) {
        patrol.push_back(JRef("Segment0/Wave0/P" + std::to_string(i)));
        points.push_back({{"name", "P" + std::to_string(i)},
                          {"position", {(i % 2 ? 4 : -4) * (1 + i / 2), 0, 22}},
                          {"components", {{{"type", "EnemyPoint"}}}}});
    }
    json wave = {{"name", "Wave0"},
                 {"components", {{{"type", "EnemyWave"},
                                  {"fields", {{"enemyGenPoint", gen}, {"enemyPatrolPoint", patrol},
                                              {"enemyModelList", list}, {"delayGenerate", 0.5}}}}}},
                 {"children", points}};
    json floor = {{"name", "Floor"},
                  {"position", {0, -0.5, 15}},
                  {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {40, 1, 60}}}}},
                                  {{"type", "NavMeshSource"}, {"fields", {{"walkable", true}}}}}}};
    json paths = {{"name", "Paths"},
                  {"children", {{{"name", "Path0"},
                                 {"children", {{{"name", "P0"}, {"position", {0, 0, 8}}},
                                               {{"name", "P1"}, {"position", {0, 0, 12}}}}}}}}};
    return {{"name", "Probe"},
            {"components",
             {{{"type", "GameLevelData"},
               {"fields",
                {{"currentLevelType", "PLAYER_RUN"},
                 {"reward", 100},
                 {"playerHP", 100},
                 {"levelSegmentList", {{{"enemyWaves", {{{"ref", "Segment0/Wave0"}, {"component", "EnemyWave"}}}}}}},
                 {"playerPathList", {{{"path", {JRef("Paths/Path0/P1")}}}}}}}}}},
            {"children", {{{"name", "Ground"}, {"children", {floor}}}, paths,
                          {{"name", "Segment0"}, {"children", {wave}}}}}};
}

}  // namespace rl::test
