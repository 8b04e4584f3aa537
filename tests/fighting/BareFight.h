// A fight in a bare scene: no main scene, no GameManager, no app. Enemies come from the bundled
// templates, alone or in the small fight level; a FakeBattle stands in for the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "fighting/FakeBattle.h"
#include "fighting/FightLevel.h"
#include "health/EnemyHealth.h"
#include "level/EnemyPoint.h"
#include "level/GameLevelData.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Trace.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/AudioManager.h"
#include "support/TraceLines.h"

namespace rl::test {

// A shot of `damage` on `target`, delivered as the player's guns deliver one.
inline void Hit(GameObject& target, float damage) {
    target.SendMessageUpwards(BaseHealth::kHitMessage,
                              DamageInfo({0, 1, 10}, {0, 0, 1}, damage, target.GetComponent<Collider>(), {}));
}

struct BareFight {
    static constexpr float kFrame = 1.0f / 60;

    rl::Trace trace;
    Random random{1};
    Resources resources{RIDGELINE_SOURCE_RESOURCES};
    FakeBattle battle;  // outlives the scene that refers to it
    std::unique_ptr<Scene> scene;

    BareFight() {
        trace.KeepLines(true);
        Services services;
        services.trace = &trace;
        services.random = &random;
        services.resources = &resources;
        scene = std::make_unique<Scene>(services, "bare");
        Battle::Register(*scene, battle);
        Sounds();
    }

    // The game's sound sources that blasts and wrecks play (silent: the scene has no audio back end).
    void Sounds() {
        GameObject* obj = scene->CreateObject("Audio");
        auto* sounds = obj->AddComponent<AudioManager>();
        sounds->bombAudio = obj->AddComponent<AudioSource>();
        sounds->carBomb = obj->AddComponent<AudioSource>();
        scene->WakeSubtree(*obj);
    }
    // Ground to walk on, with its navigation mesh.
    void Floor() {
        GameObject* floor = scene->CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 10});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 50};
        floor->AddComponent<NavMeshSource>()->walkable = true;
        scene->WakeSubtree(*floor);
        scene->System<NavWorld>().BuildNavMesh();
    }
    // The player's body, where the battle says he stands: what enemy projectiles strike.
    GameObject& PlayerBody(Vec3 at) {
        battle.player = at;
        GameObject* body = scene->CreateObject("Player");
        body->tag = "Player";
        body->transform().SetPosition(at);
        auto* box = body->AddComponent<BoxCollider>();
        box->size = {0.6f, 1.8f, 0.6f};
        box->center = {0, 0.9f, 0};
        scene->WakeSubtree(*body);
        return *body;
    }
    // An enemy from templates/<name>, typed and given its hit points as the level's spawner does.
    template <class E = EnemyController>
    E& Spawn(const std::string& name, EnemyBase::ENEMY_TYPE type, float maxHP, Vec3 at) {
        GameObject* obj = resources.Instantiate(*scene, *resources.LoadTemplate("templates/" + name), nullptr, at);
        E* enemy = obj->GetComponent<E>();
        enemy->currentType = type;
        if (EnemyHealth* health = enemy->enemyHealth.Get()) {
            health->totalHealth = maxHP;
            health->InitHP();
        }
        return *enemy;
    }
    // A patrol point to send a soldier to.
    Ref<Transform> Point(const std::string& name, Vec3 at) {
        GameObject* point = scene->CreateObject(name);
        point->transform().SetPosition(at);
        point->AddComponent<EnemyPoint>();
        scene->WakeSubtree(*point);
        return &point->transform();
    }
    // The fight level with its first wave created (inactive); the battle's deaths and point
    // requests go to it from now on.
    GameLevelData& Level(const std::vector<FightModel>& models, const std::vector<Vec3>& points) {
        auto tmpl = resources.LoadTemplateText(FightLevel(models, points).dump(), "FightLevel.json");
        GameLevelData* level = resources.Instantiate(*scene, *tmpl)->GetComponent<GameLevelData>();
        scene->System<NavWorld>().BuildNavMesh();
        level->Init();
        battle.level = level;
        return *level;
    }
    GameLevelData& level() { return *battle.level; }
    void Activate() { level().ActiveEnemies(); }
    // The level's soldiers, in spawn order.
    std::vector<EnemyController*> Soldiers() {
        std::vector<EnemyController*> out;
        for (auto& e : level().enemyControlList)
            if (auto* s = dynamic_cast<EnemyController*>(e.Get())) out.push_back(s);
        return out;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene->Tick(kFrame);
    }
    std::vector<nlohmann::json> Trace() const { return ParseTrace(trace.lines()); }
};

}  // namespace rl::test
