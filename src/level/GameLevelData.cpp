/*
 * Drives a level from its first wave to the win and checks level data at load. Init resets the
 * counters and spawns the first wave; ActiveEnemies then sends the spawned enemies to patrol
 * points or into the helicopter. ReportEnemyDeath shrinks enemyControlList, and once that is empty
 * with no wave pending, ActiveNextWave opens the next wave after its delay or moves to the next
 * segment, where Battle walks the player on or ends the run. The position lives in currentSegment
 * and currentWave, which CurrentWave turns into the wave that spawning and point claims work on.
 * Validate establishes what the running code relies on, such as a spawn point for each model.
 */
#include "level/GameLevelData.h"

#include <algorithm>

#include "enemies/EnemyBase.h"
#include "flow/TraceEvents.h"
#include "health/EnemyHealth.h"
#include "level/Battle.h"
#include "level/Copter.h"
#include "level/EnemyPoint.h"
#include "platform/nav/NavWorld.h"
#include "platform/random/Random.h"
#include "platform/resources/LoadError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

namespace {
// The reference must not be null, since it is followed unchecked; the result is null when the
// object carries no EnemyPoint.
EnemyPoint* PointOf(const Ref<Transform>& t) { return t->gameObject().GetComponent<EnemyPoint>(); }
}  // namespace

// Between segments currentWave is -1, so this is meant for the time when a wave is current.
EnemyWave& GameLevelData::CurrentWave() {
    auto& seg = At(levelSegmentList, currentSegment);
    return *At(seg.enemyWaves, currentWave);
}

// A positive crowdCapacity from the data wins; 0 sizes the crowd from the level. Three waves of 4
// models give 12 + 8 = 20 places.
int GameLevelData::CrowdCapacity() const {
    if (crowdCapacity > 0) return crowdCapacity;
    // Walkers outside the waves: the player, with room to spare.
    constexpr int kOthers = 8;
    // Every soldier of the level: each wave's models come once, and the fallen of one stop may
    // still stand in the crowd when the next stop's soldiers join it. No more places than that:
    // the crowd's own step walks every place, taken or not, on every frame.
    size_t all = 0;
    for (const auto& seg : levelSegmentList)
        for (const auto& wave : seg.enemyWaves)
            if (wave) all += wave->enemyModelList.size();
    // The cap is applied before the spare places are added, so the sum cannot pass
    // kMaxCrowdCapacity.
    return static_cast<int>(std::min<size_t>(all, kMaxCrowdCapacity - kOthers)) + kOthers;
}

void GameLevelData::Awake() {
    if (NavWorld* nav = scene().FindSystem<NavWorld>()) nav->SetCrowdCapacity(CrowdCapacity());
}

// Leaves the first wave spawned but idle: ActiveEnemies is a separate step that has to follow. The
// indices are reset before the count is taken, because GetEnemiesTotalInSegment reads
// currentSegment.
void GameLevelData::Init() {
    Awake();
    currentWave = 0;
    currentSegment = 0;
    currentPlayerPath = 0;
    currentEnemyInSegment = GetEnemiesTotalInSegment();
    NoteProgress();
    GenEnemies();
}

int GameLevelData::GetEnemiesTotalInSegment() {
    int total = 0;
    for (auto& wave : At(levelSegmentList, currentSegment).enemyWaves)
        total += static_cast<int>(wave->enemyModelList.size());
    return total;
}

// Creates the current wave's enemies and appends them to enemyControlList without clearing it.
// Model i appears at spawn point i, so the wave needs at least as many points as models; missing
// templates, resources or controllers raise a DataFault.
void GameLevelData::GenEnemies() {
    EnemyWave& wave = CurrentWave();
    Resources* res = scene().services().resources;
    if (!res) throw DataFault("no resources to create enemies from");
    for (size_t i = 0; i < wave.enemyModelList.size(); ++i) {
        const EnemyWave::EnemyModel& model = wave.enemyModelList[i];
        if (!model.enemyTemplate) throw DataFault("enemy model " + std::to_string(i) + " has no template");
        Vec3 spawn = At(wave.enemyGenPoint, static_cast<long long>(i))->position();
        GameObject* obj = res->Instantiate(scene(), *model.enemyTemplate.tmpl);
        obj->transform().SetPosition(spawn);
        auto* enemy = obj->GetComponent<EnemyBase>();
        if (!enemy) throw DataFault("enemy template " + model.enemyTemplate.path + " has no enemy controller");
        enemy->currentType = model.enemyType;
        enemy->moveSpeed = model.moveSpeed;
        if (EnemyHealth* health = enemy->enemyHealth.Get()) {
            // The wave's maxHP replaces the template's value, and it must be set before InitHP,
            // which copies totalHealth into the current health.
            health->totalHealth = model.maxHP;
            health->InitHP();
        }
        enemyControlList.emplace_back(enemy);
        Vec3 p = obj->transform().position();
        TraceEvent(scene(), "spawn", {{"name", obj->name},
                                      {"type", EnemyTypeName(model.enemyType)},
                                      {"position", {p.x, p.y, p.z}}});
        // Noted inside the loop, so the trace shows the alive count rising by one with each spawn.
        NoteProgress();
    }
}

// Sets the listed enemies to work. Riders are parented to the helicopter and queued on it; the
// others are initialised and sent to a patrol point, which is marked as claimed.
void GameLevelData::ActiveEnemies() {
    EnemyWave& wave = CurrentWave();
    auto& points = wave.enemyPatrolPoint;
    int n = static_cast<int>(points.size());
    Random* random = scene().services().random;
    for (size_t i = 0; i < enemyControlList.size(); ++i) {
        // The first n enemies take the points in order and the rest draw one: with 5 enemies and 3
        // points, enemies 0 to 2 get points 0 to 2, while 3 and 4 share points already given out.
        // Without a random service the extras go to point 0.
        int index = static_cast<int>(i) < n ? static_cast<int>(i) : (random ? random->Range(0, n) : 0);
        EnemyBase* enemy = enemyControlList[i].Get();
        if (!enemy) continue;
        if (enemy->currentType == EnemyBase::ENEMY_TYPE::SodierFromCop) {
            enemy->StayInCop();
            enemy->transform().SetParent(copters.Checked(), true);
            copters->gameObject().GetComponent<Copter>()->enemiesList.emplace_back(enemy);
        } else {
            enemy->Init();
            Ref<Transform> point = At(points, index);
            enemy->TargetToPatrol(point);
            if (EnemyPoint* ep = PointOf(point)) ep->isTargeted = true;
        }
    }
    // Started after the loop, so that the riders are already in the helicopter's enemiesList when
    // it sets off.
    if (wave.isInCop) {
        Copter* copter = copters->gameObject().GetComponent<Copter>();
        if (!copter) throw DataFault("copters has no Copter");
        copter->ActiveCop();
    }
}

// Steps the wave index and decides what follows. In a segment of two waves, going from 0 to 1
// opens the second wave; going from 1 to 2 reaches the size and ends the segment.
void GameLevelData::ActiveNextWave() {
    currentWave += 1;
    if (currentWave < static_cast<int>(At(levelSegmentList, currentSegment).enemyWaves.size())) {
        NoteProgress();
        StartCoroutine(GenWaveDelay());
        return;
    }
    // With -1 here, the next call steps to 0 and so opens the new segment's first wave; until then
    // no wave is current.
    currentWave = -1;
    currentSegment += 1;
    NoteProgress();
    Battle& battle = Battle::Of(scene());
    if (currentSegment < static_cast<int>(levelSegmentList.size())) {
        // Path and segment indices both start at 0 and rise together, which is why a walking level
        // needs one path per segment.
        currentPlayerPath += 1;
        battle.StartSpawnMove();
    } else {
        battle.GameWin();
    }
}

Routine GameLevelData::GenWaveDelay() {
    double delay = CurrentWave().delayGenerate;
    // Counted before the wait, so a death reported meanwhile sees that a wave is still coming. The
    // count drops again just before spawning, with no wait between that and the filling of the
    // list.
    ++pendingWaves_;
    co_await WaitSeconds(delay);
    --pendingWaves_;
    GenEnemies();
    ActiveEnemies();
    // A wave that brings nobody would wait for a death that never comes: move on at once.
    if (enemyControlList.empty() && pendingWaves_ == 0) ActiveNextWave();
}

// Frees the dead enemy's patrol point, takes him off the list and may open the next wave.
// claimedPoint may be null for an enemy that holds none.
void GameLevelData::ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint) {
    if (claimedPoint)
        if (EnemyPoint* ep = PointOf(claimedPoint)) ep->isTargeted = false;
    for (auto it = enemyControlList.begin(); it != enemyControlList.end(); ++it)
        if (it->Get() == &enemy) {
            enemyControlList.erase(it);
            // The erase invalidates the iterator, so the loop must stop here.
            break;
        }
    currentEnemyInSegment -= 1;
    TraceEvent(scene(), "death", {{"name", enemy.gameObject().name}, {"type", EnemyTypeName(enemy.currentType)}});
    // Called once the counts are updated but before the next wave can open, so the battle still
    // sees the wave in which the death happened.
    Battle::Of(scene()).UpdateEnemiesStatus();
    // While an opened wave is still on its way, an empty list does not mean the wave is over:
    // opening the next one now would skip the coming wave (and could win past it).
    if (enemyControlList.empty() && pendingWaves_ == 0) ActiveNextWave();
}

// Moves a claim to the first free point in list order, skipping the current one. The old point is
// released only once a new one is found: if none is free, the result is null and the caller's
// claim stands.
Ref<Transform> GameLevelData::GetNewEnemyPoint(Ref<Transform> currentP) {
    for (auto& p : CurrentWave().enemyPatrolPoint) {
        if (p == currentP) continue;
        EnemyPoint* ep = PointOf(p);
        if (ep && !ep->isTargeted) {
            if (currentP)
                if (EnemyPoint* cur = PointOf(currentP)) cur->isTargeted = false;
            ep->isTargeted = true;
            return p;
        }
    }
    return {};
}

// Claims the first free point for an enemy that has none to give back; null means that the wave's
// points are all taken.
Ref<Transform> GameLevelData::FindEnemyPoint() {
    for (auto& p : CurrentWave().enemyPatrolPoint) {
        EnemyPoint* ep = PointOf(p);
        if (ep && !ep->isTargeted) {
            ep->isTargeted = true;
            return p;
        }
    }
    return {};
}

void GameLevelData::NoteProgress() {
    std::array<int, 4> now{currentSegment, currentWave, currentEnemyInSegment, static_cast<int>(enemyControlList.size())};
    // noted_ lets the very first state through, since lastNoted_ holds nothing meaningful before
    // then; after that, an unchanged state writes no line.
    if (noted_ && now == lastNoted_) return;
    noted_ = true;
    lastNoted_ = now;
    TraceEvent(scene(), "wave",
               {{"segment", now[0]}, {"wave", now[1]}, {"enemiesInSegment", now[2]}, {"alive", now[3]}});
}

// Catches changes made during the frame without a note of their own, such as the counts lowered by
// ReportEnemyDeath.
void GameLevelData::LateUpdate(float) { NoteProgress(); }

// Later checks follow references that earlier ones have just tested, so they depend on Fail not
// returning; keep each null test ahead of its first use.
void GameLevelData::Validate(GameLevelData& level, LoadContext& ctx) {
    FieldScope top(ctx, "");
    auto fail = [&](const std::string& field, const std::string& what) {
        ctx.field = field;
        ctx.Fail(what);
    };
    if (level.gameObject().parent()) fail("", "GameLevelData must be on the root object of the level");
    // Written as a negated comparison so that NaN is refused too; the maxHP check below does the
    // same.
    if (!(level.playerHP > 0)) fail("playerHP", "must be above 0");
    if (level.reward < 0) fail("reward", "must not be negative");
    if (level.levelSegmentList.empty()) fail("levelSegmentList", "a level needs at least one segment");
    bool run = level.currentLevelType == levelType::PLAYER_RUN;
    if (!run && level.levelSegmentList.size() > 1)
        fail("levelSegmentList", "a PLAYER_CAR level holds exactly one segment (a vehicle never walks to a next stop)");
    bool needsCopter = false;
    for (size_t s = 0; s < level.levelSegmentList.size(); ++s) {
        auto& seg = level.levelSegmentList[s];
        std::string sp = "levelSegmentList[" + std::to_string(s) + "].enemyWaves";
        if (seg.enemyWaves.empty()) fail(sp, "a segment needs at least one wave");
        for (size_t w = 0; w < seg.enemyWaves.size(); ++w) {
            std::string wp = sp + "[" + std::to_string(w) + "]";
            EnemyWave* wave = seg.enemyWaves[w].Get();
            if (!wave) fail(wp, "missing wave reference");
            if (wave->enemyGenPoint.size() < wave->enemyModelList.size())
                fail(wp, "wave \"" + wave->gameObject().name + "\" has " + std::to_string(wave->enemyModelList.size()) +
                             " enemy models but only " + std::to_string(wave->enemyGenPoint.size()) + " spawn points");
            for (size_t i = 0; i < wave->enemyGenPoint.size(); ++i)
                if (!wave->enemyGenPoint[i]) fail(wp, "wave \"" + wave->gameObject().name + "\" spawn point " + std::to_string(i) + " is null");
            // Claims are kept in EnemyPoint::isTargeted, and the point searches pass over a point
            // without that component.
            for (size_t i = 0; i < wave->enemyPatrolPoint.size(); ++i)
                if (!wave->enemyPatrolPoint[i] || !wave->enemyPatrolPoint[i]->gameObject().GetComponent<EnemyPoint>())
                    fail(wp, "wave \"" + wave->gameObject().name + "\" patrol point " + std::to_string(i) + " has no EnemyPoint");
            if (!std::isfinite(wave->delayGenerate) || wave->delayGenerate < 0)
                fail(wp, "wave \"" + wave->gameObject().name + "\" delayGenerate must be 0 or more");
            bool groundTroops = false;
            if (wave->isInCop) needsCopter = true;
            for (size_t m = 0; m < wave->enemyModelList.size(); ++m) {
                auto& model = wave->enemyModelList[m];
                std::string mp = "wave \"" + wave->gameObject().name + "\" enemyModelList[" + std::to_string(m) + "]";
                if (!model.enemyTemplate) fail(wp, mp + " has no enemyTemplate");
                bool isEnemy = false, isSoldier = false;
                // A template holds only component types, so an instance of each is created and
                // cast to learn whether it is an EnemyBase, then dropped. Only the root is
                // examined, because GenEnemies looks for the controller on the spawned object
                // itself.
                for (auto& c : model.enemyTemplate.tmpl->root.components) {
                    auto probe = c.type->create();
                    isEnemy = isEnemy || dynamic_cast<EnemyBase*>(probe.get()) != nullptr;
                    isSoldier = isSoldier || c.type->name == "EnemyController";
                }
                if (!isEnemy) fail(wp, mp + ": template \"" + model.enemyTemplate.path + "\" has no enemy controller on its root");
                if (model.enemyType == EnemyBase::ENEMY_TYPE::SodierFromCop) {
                    needsCopter = true;
                    if (!isSoldier) fail(wp, mp + ": a SodierFromCop template needs an EnemyController");
                } else {
                    groundTroops = true;
                }
                if (!(model.maxHP >= 0)) fail(wp, mp + ": maxHP must be 0 or more");
            }
            // One point is enough for any number of enemies on foot, as those beyond the list
            // share. A wave of riders alone may have none.
            if (groundTroops && wave->enemyPatrolPoint.empty())
                fail(wp, "wave \"" + wave->gameObject().name + "\" has enemies on foot but no patrol point");
        }
    }
    if (needsCopter) {
        if (!level.copters || !level.copters->gameObject().GetComponent<Copter>())
            fail("copters", "a wave uses the helicopter, so copters must refer to an object with a Copter");
    }
    if (run) {
        if (level.playerPathList.size() < level.levelSegmentList.size())
            fail("playerPathList", "needs one path per segment (" + std::to_string(level.levelSegmentList.size()) + ")");
        for (size_t k = 0; k < level.playerPathList.size(); ++k) {
            auto& path = level.playerPathList[k].path;
            std::string pp = "playerPathList[" + std::to_string(k) + "].path";
            // Path 0 may be a single point, where the player simply starts; later paths need
            // somewhere to walk from and to.
            size_t need = k == 0 ? 1 : 2;
            if (path.size() < need)
                fail(pp, k == 0 ? "path 0 needs at least one point" : "paths after the first need at least two points");
            // Arriving through an earlier point opens the segment's next wave; for segment 0 that is
            // wave 1, so with a single wave the soldier would walk on (or win) past living enemies.
            if (k == 0 && path.size() > 1 && !level.levelSegmentList.empty() &&
                level.levelSegmentList[0].enemyWaves.size() < 2)
                fail(pp, "path 0 has more than one point, so its arrival opens wave 1: segment 0 needs two waves "
                         "(or give path 0 a single point)");
            for (size_t i = 0; i < path.size(); ++i)
                if (!path[i]) fail(pp, "point " + std::to_string(i) + " is null");
        }
    } else {
        if (!level.playerCar || !level.playerCar->gameObject().GetComponent<Component>() ||
            !FindComponentOn(&level.playerCar->gameObject(), "JeepCar", [](Component*) { return true; }))
            fail("playerCar", "a PLAYER_CAR level needs playerCar to refer to an object with a JeepCar");
    }
}

// Checks the template by registered type name, so a wrong file is refused without building any
// objects from it.
void GameLevelData::RequireOnRoot(const Template& level) {
    for (auto& c : level.root.components)
        if (c.type->name == "GameLevelData") return;
    throw LoadError(level.file, "", "the root object has no GameLevelData");
}

RL_REGISTER_COMPONENT(GameLevelData) {
    t.Field("currentLevelType", &GameLevelData::currentLevelType)
        .Field("reward", &GameLevelData::reward)
        .Field("playerHP", &GameLevelData::playerHP)
        .Field("levelSegmentList", &GameLevelData::levelSegmentList)
        .Field("copters", &GameLevelData::copters).Optional()
        .Field("playerPathList", &GameLevelData::playerPathList)
        .Field("playerCar", &GameLevelData::playerCar).Optional()
        .Field("theme", &GameLevelData::theme)
        .Field("crowdCapacity", &GameLevelData::crowdCapacity)
        .Rule([](GameLevelData& l, LoadContext& ctx) {
            if (l.crowdCapacity >= 0 && l.crowdCapacity <= GameLevelData::kMaxCrowdCapacity) return;
            ctx.field = "crowdCapacity";
            ctx.Fail("must be 0 (sized from the level) to " + std::to_string(GameLevelData::kMaxCrowdCapacity));
        })
        .Rule([](GameLevelData& l, LoadContext& ctx) {
            // An empty theme is allowed, and without resources there is nothing to look the name
            // up in.
            if (l.theme.empty() || !ctx.resources) return;
            // Refused through the context, so that the line names the level's file like every other.
            try {
                // The resolved result is not used; what matters is whether the lookup throws.
                ctx.resources->Resolve("themes/" + l.theme, ".json", "");
            } catch (const LoadError&) {
                ctx.field = "theme";
                ctx.Fail("names no theme file (themes/" + l.theme + ".json)");
            }
        })
        .Op("ActiveNextWave", &GameLevelData::ActiveNextWave)
        .Op("ActiveEnemies", &GameLevelData::ActiveEnemies)
        .Rule(&GameLevelData::Validate);
}

}  // namespace rl
