#include "app/lib/LevelReport.h"

#include <cstdio>

#include "enemies/EnemyBase.h"
#include "level/Copter.h"
#include "level/EnemyWave.h"
#include "level/GameLevelData.h"
#include "platform/nav/NavWorld.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

namespace {

// How far a point may lie from the walkable area: agents join the mesh at the nearest point, so a
// point a little inside an obstacle's margin still works; one inside the obstacle or off the floor
// puts its soldier somewhere else than the level says.
constexpr float kOnMesh = 0.5f;

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
    return path;
}

std::string At(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", p.x, p.y, p.z);
    return buf;
}

bool Walks(const EnemyWave::EnemyModel& m) {
    if (m.enemyType == EnemyBase::ENEMY_TYPE::SodierFromCop || !m.enemyTemplate) return false;
    for (const auto& c : m.enemyTemplate.tmpl->root.components)
        if (c.type->name == "NavAgent") return true;
    return false;
}

}  // namespace

LevelReport LevelReport::Of(Resources& resources, const Template& level) {
    LevelReport r;
    r.file = level.file;
    Services services;
    services.resources = &resources;
    Scene scratch(services, "level report");
    GameObject* root = resources.BuildHidden(scratch, level);
    auto* data = root->GetComponent<GameLevelData>();
    if (!data) throw LoadError(level.file, "", "no GameLevelData on the root object");
    r.theme = data->theme.empty() ? "(scene's own)" : data->theme;
    r.kind = data->currentLevelType == GameLevelData::levelType::PLAYER_RUN ? "run" : "vehicle";
    r.stops = static_cast<int>(data->levelSegmentList.size());

    NavWorld nav(scratch);
    std::string error;
    if (!nav.BuildNavMesh(NavWorld::CollectGeometry(*root), error)) throw LoadError(level.file, "", NavWorld::NoNavMesh(error));

    auto fault = [&](const std::string& what, const GameObject& o, const Vec3& p, const std::string& why) {
        r.faults.push_back(what + " " + PathOf(o) + " at " + At(p) + " " + why);
    };
    auto onMesh = [&](const Vec3& p) {
        Vec3 out;
        return nav.SamplePosition(p, kOnMesh, out);
    };
    // Riders slide down the rope to the ground under the helicopter's stop: one place for every
    // drop of the level, reported once.
    const Transform* drop = nullptr;
    if (data->copters)
        if (auto* copter = data->copters->gameObject().GetComponent<Copter>())
            if (copter->copStopPos) drop = copter->copStopPos.Get();
    const Vec3 dropAt = drop ? Vec3{drop->position().x, 0, drop->position().z} : Vec3{};
    const bool dropOnMesh = drop && onMesh(dropAt);
    bool dropReported = false;

    for (const auto& segment : data->levelSegmentList)
        for (const auto& waveRef : segment.enemyWaves) {
            const EnemyWave& wave = *waveRef;
            ++r.waves;
            // Where the wave's soldiers start walking from, each on the mesh.
            std::vector<std::pair<const GameObject*, Vec3>> starts;
            bool walkers = false;  // armed cars hold their ground: their points need no mesh
            for (size_t i = 0; i < wave.enemyModelList.size(); ++i) {
                const auto& model = wave.enemyModelList[i];
                ++r.enemies[EnemyTypeName(model.enemyType)];
                if (model.enemyType == EnemyBase::ENEMY_TYPE::SodierFromCop && drop) {
                    walkers = true;
                    if (dropOnMesh) {
                        starts.emplace_back(&drop->gameObject(), dropAt);
                    } else if (!dropReported) {
                        fault("the helicopter's drop under", drop->gameObject(), dropAt, "is off the navigation mesh");
                        dropReported = true;
                    }
                } else if (Walks(model) && i < wave.enemyGenPoint.size()) {
                    walkers = true;
                    const Transform& spawn = *wave.enemyGenPoint[i];
                    const Vec3 p = spawn.position();
                    if (!onMesh(p)) fault("spawn point", spawn.gameObject(), p, "is off the navigation mesh");
                    else starts.emplace_back(&spawn.gameObject(), p);
                }
            }
            if (!walkers) continue;
            for (const auto& pointRef : wave.enemyPatrolPoint) {
                const Transform& point = *pointRef;
                const Vec3 p = point.position();
                if (!onMesh(p)) {
                    fault("patrol point", point.gameObject(), p, "is off the navigation mesh");
                    continue;
                }
                // Soldiers move on to any free point of their wave, so each must be reachable from
                // every start; duplicates of one start are asked once.
                const GameObject* last = nullptr;
                for (const auto& [from, at] : starts) {
                    if (from == last) continue;
                    last = from;
                    if (nav.PathLength(at, p) < 0) {
                        fault("patrol point", point.gameObject(), p, "cannot be reached from " + PathOf(*from));
                        break;
                    }
                }
            }
        }
    return r;
}

std::string LevelReport::Summary() const {
    std::string s = theme + ", " + kind + ", " + std::to_string(stops) + (stops == 1 ? " stop, " : " stops, ") +
                    std::to_string(waves) + (waves == 1 ? " wave" : " waves") + "; enemies:";
    const char* sep = " ";
    for (const auto& [type, n] : enemies) {
        s += sep + std::to_string(n) + " " + type;
        sep = ", ";
    }
    if (enemies.empty()) s += " none";
    return s;
}

}  // namespace rl
