// The stress wave: one wave of soldiers of levels/Stress fighting the player at once, for 50 to
// 600 soldiers. Reports milliseconds per frame (median, 99th percentile), how a frame splits into
// game logic, collision (the physics world's sync and trigger pass) and navigation (the crowd
// step), and the same figures for a bare world doing only the library work the frame needed: a
// Bullet collision world holding the same colliders and triggers, moved alike, asked the same rays,
// overlaps and trigger tests, and a Detour crowd with the same agents and targets on the same
// mesh. Game and bare frames alternate, so both see the same machine.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"
#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"
#include "enemies/EnemyBase.h"
#include "enemies/ProjectileEnemy.h"
#include "flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace rl;

// Sorts the time of each stage of a frame into the three shares the table reports.
class SplitTimer : public StageTimer {
public:
    // Seconds summed since the last Clear. The frame loop clears them before each step, so after
    // the step they hold one frame's split.
    double logic = 0, collision = 0, navigation = 0;
    // Compared by address only. Both must be set before the timer is handed to the scene, or their
    // systems' time would count as logic.
    const SceneSystem* physics = nullptr;
    const SceneSystem* nav = nullptr;

    // The stage itself is ignored and only the system decides the share. Time recorded without a
    // system counts as logic, and the null test keeps it from matching a pointer that was left
    // unset.
    void Record(SceneStage, const SceneSystem* system, double seconds) override {
        if (system && system == physics)
            collision += seconds;
        else if (system && system == nav)
            navigation += seconds;
        else
            logic += seconds;
    }
    void Clear() { logic = collision = navigation = 0; }
};

// Nearest rank on a sorted copy, so the caller's samples keep their frame order. With 900 samples,
// q = 0.5 gives 449.5 + 0.5 = index 450, and q = 0.99 gives 890.01 + 0.5, cut to index 890. No
// samples give 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Serves both as one count of the scene and, in the benchmark, as the running extremes over
// several counts.
struct Fighters {
    int alive = 0, firing = 0, bullets = 0;
};

Fighters Count(Scene& scene) {
    Fighters f;
    std::vector<EnemyBase*> enemies;
    scene.FindObjectsOfType(enemies);
    for (EnemyBase* e : enemies) {
        // An enemy in the Die state can still be found in the scene, so it is left out here rather
        // than counted as standing.
        if (e->currentState == EnemyBase::ENEMY_STATE::Die) continue;
        ++f.alive;
        // Reloading and looking count as fighting along with shooting, so a soldier between two
        // shots does not drop out of the figure.
        if (e->currentState == EnemyBase::ENEMY_STATE::Reload || e->currentState == EnemyBase::ENEMY_STATE::Shoot ||
            e->currentState == EnemyBase::ENEMY_STATE::StandToLook)
            ++f.firing;
    }
    std::vector<ProjectileEnemy*> bullets;
    scene.FindObjectsOfType(bullets);
    f.bullets = static_cast<int>(bullets.size());
    return f;
}

// levels/Stress with its wave made `soldiers` strong: the same 2 m grid, 30 wide up to 300
// soldiers and 40 wide beyond (the floor is 80 m wide), each patrol point 0.2 m beside its spawn.
std::filesystem::path StressLevel(int soldiers, const std::filesystem::path& dir) {
    using Json = nlohmann::json;
    std::ifstream in(std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels" / "Stress.json");
    Json level = Json::parse(in);
    // Points into `level`, so the edits made through it below change the document that is written
    // out.
    Json* wave = nullptr;
    for (Json& c : level["children"])
        if (c["name"] == "Segment0")
            for (Json& w : c["children"])
                if (w["name"] == "Wave0") wave = &w;
    // An empty path tells the benchmark that the level lacks the expected wave; it then skips the
    // run with an error.
    if (!wave) return {};
    Json& fields = (*wave)["components"][0]["fields"];
    // A copy, because the list it is read from is replaced further down.
    const Json model = fields["enemyModelList"][0];
    // The last child whose name starts with "Patrol" becomes the pattern for the new patrol
    // points.
    Json patrol;
    for (const Json& c : (*wave)["children"])
        if (c["name"].get<std::string>().rfind("Patrol", 0) == 0) patrol = c;
    const int cols = soldiers <= 300 ? 30 : 40;
    Json children = Json::array(), spawns = Json::array(), patrols = Json::array(), models = Json::array();
    for (int i = 0; i < soldiers; ++i) {
        // Column from the remainder, row from the quotient. With 30 columns, soldier 0 stands at x
        // = -29, z = 24, soldier 29 at x = 29, and soldier 30 starts the next row at x = -29, z =
        // 26. With 40 columns x runs from -39 to 39.
        const float x = static_cast<float>(-(cols - 1) + 2 * (i % cols)), z = static_cast<float>(24 + 2 * (i / cols));
        const std::string spawn = "Spawn" + std::to_string(i), point = "Patrol" + std::to_string(i);
        children.push_back({{"name", spawn}, {"position", {x, 0, z}}});
        spawns.push_back({{"ref", "Segment0/Wave0/" + spawn}});
        // Every soldier gets the same model, which keeps this list as long as the spawn and patrol
        // lists.
        models.push_back(model);
    }
    // A second pass, so all spawn points come before the patrol points among the wave's children.
    // The grid formula has to stay equal to the one above, or a patrol point would no longer lie
    // beside its own spawn.
    for (int i = 0; i < soldiers; ++i) {
        // Copying the pattern keeps whatever else the original patrol point carries; only its name
        // and position change.
        Json p = patrol;
        const std::string point = "Patrol" + std::to_string(i);
        p["name"] = point;
        p["position"] = {static_cast<float>(-(cols - 1) + 2 * (i % cols)) + 0.2f, 0, static_cast<float>(24 + 2 * (i / cols))};
        children.push_back(p);
        patrols.push_back({{"ref", "Segment0/Wave0/" + point}});
    }
    (*wave)["children"] = children;
    // The three lists have one entry per soldier in the same order, so entry i of each belongs to
    // soldier i.
    fields["enemyGenPoint"] = spawns;
    fields["enemyPatrolPoint"] = patrols;
    fields["enemyModelList"] = models;
    std::filesystem::path file = dir / ("Stress" + std::to_string(soldiers) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << level.dump();
    return file;
}

// The library work alone: a Bullet collision world and a Detour crowd mirroring the game's. Each
// frame first gathers, untimed, what changed in the game (colliders added, removed or moved, agents
// joining or given new targets) and then, timed, hands exactly that to the libraries and repeats the
// queries the game made.
class BareWorld {
public:
    BareWorld(const PhysicsWorld& physics, const NavWorld& nav) : physics_(physics) {
        // Keeps the broadphase from searching for overlapping pairs whenever a proxy is added or
        // moved. The bare world only answers queries and never reads such pairs.
        broadphase_.m_deferedcollide = true;
        const dtCrowd* game = nav.crowd();
        auto* gameCrowd = const_cast<dtCrowd*>(game);
        // getAgentCount is the crowd's capacity, not the number of active agents, so the bare
        // crowd has room for as many as the game's. The navigation mesh is shared and not copied,
        // hence polygon references taken from the game's agents are valid here too.
        crowd_ = dtAllocCrowd();
        crowd_->init(gameCrowd->getAgentCount(), kMaxAgentRadius, const_cast<dtNavMesh*>(nav.navMesh()));
        // An agent's parameters pick one of these sets by index, so the sets must match for both
        // crowds to steer with the same effort.
        for (int q = 0; q < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++q)
            crowd_->setObstacleAvoidanceParams(q, gameCrowd->getObstacleAvoidanceParams(q));
        agents_.assign(static_cast<size_t>(gameCrowd->getAgentCount()), Agent{});
        gameCrowd_ = gameCrowd;
    }
    // The objects have to leave the world while they still exist: objects_ is declared after
    // world_ and is therefore destroyed first, and the world's own destructor visits the objects
    // it still holds.
    ~BareWorld() {
        for (auto& [id, o] : objects_) world_.removeCollisionObject(o.object.get());
        dtFreeCrowd(crowd_);
    }

    // Untimed: what the next bare frame has to do to follow the game's last frame.
    void Gather(const QueryLog& log) {
        // Each collider found below gets this stamp; an entry left with an older one belongs to a
        // collider that is gone. Follow every Gather with one Frame, since the lists are rebuilt
        // here and the removed objects are freed only there.
        ++stamp_;
        adds_.clear();
        moves_.clear();
        removes_.clear();
        for (const Collider* c : physics_.colliders()) {
            const btCollisionObject* g = c->bulletObject();
            if (!g) continue;
            // Keyed by registration number and not by address, as the query log names colliders by
            // the same numbers.
            auto [it, fresh] = objects_.try_emplace(c->registration());
            Object& o = it->second;
            // A changed shape is treated as a removal and an addition, because the broadphase
            // entry was built for the old shape.
            if (!fresh && o.shape != g->getCollisionShape()) {
                // Ownership passes to removes_; Frame takes the object out of the world and
                // deletes it.
                removes_.push_back(o.object.release());
                fresh = true;
            }
            if (fresh) {
                o.object = std::make_unique<btCollisionObject>();
                o.shape = g->getCollisionShape();
                // The shape still belongs to the game's collider; the mirror only borrows it.
                o.object->setCollisionShape(const_cast<btCollisionShape*>(o.shape));
                o.object->setCollisionFlags(g->getCollisionFlags());
                o.object->setWorldTransform(g->getWorldTransform());
                // The two user indices carry the layer and the trigger flag to Accepts, which sees
                // nothing but the Bullet object.
                o.object->setUserIndex(c->layer());
                o.object->setUserIndex2(c->isTrigger ? 1 : 0);
                adds_.push_back(o.object.get());
            } else if (!(o.object->getWorldTransform().getOrigin() == g->getWorldTransform().getOrigin()) ||
                       !(o.object->getWorldTransform().getBasis() == g->getWorldTransform().getBasis())) {
                // The transform is stored and not yet applied, so that setting it and updating the
                // tree both fall in the timed part. The comparison is exact: a collider at rest
                // costs nothing, the slightest move is passed on.
                moves_.push_back({o.object.get(), g->getWorldTransform()});
            }
            o.seen = stamp_;
        }
        // Drops the entries not stamped in this round. This must come before the lookups below, so
        // that no probe or pair points at an object about to be deleted.
        for (auto it = objects_.begin(); it != objects_.end();) {
            if (it->second.seen != stamp_) {
                removes_.push_back(it->second.object.release());
                it = objects_.erase(it);
            } else {
                ++it;
            }
        }
        probes_.clear();
        // Logged numbers without a mirrored object are passed over, which happens when a collider
        // was queried during the frame but is gone by its end.
        for (uint64_t id : log.triggerProbes)
            if (auto it = objects_.find(id); it != objects_.end()) probes_.push_back(it->second.object.get());
        pairs_.clear();
        for (auto [a, b] : log.pairTests) {
            auto ia = objects_.find(a), ib = objects_.find(b);
            if (ia != objects_.end() && ib != objects_.end())
                pairs_.emplace_back(ia->second.object.get(), ib->second.object.get());
        }
        // Copied, so the timed part reads its own lists.
        rays_ = log.rays;
        spheres_ = log.spheres;

        joins_.clear();
        leaves_.clear();
        targets_.clear();
        params_.clear();
        // Walks every slot of the game's crowd, active or not; slot i always corresponds to
        // agents_[i].
        for (int i = 0; i < gameCrowd_->getAgentCount(); ++i) {
            const dtCrowdAgent* g = gameCrowd_->getAgent(i);
            Agent& a = agents_[static_cast<size_t>(i)];
            if (!g->active) {
                if (a.bare >= 0) leaves_.push_back(a.bare);
                // Back to "no bare agent", so whoever takes this slot later is seen as joining.
                a = Agent{};
                continue;
            }
            // A joining agent needs no entry in the other lists: Frame hands over its parameters
            // and target when it adds it.
            if (a.bare < 0) {
                joins_.push_back(i);
                continue;
            }
            // Compared with what Target last handed over, so an unchanged target is not requested
            // again and causes no path search the game did not have.
            if (g->targetRef != a.targetRef || !std::equal(g->targetPos, g->targetPos + 3, a.targetPos)) targets_.push_back(i);
            if (std::memcmp(&g->params, &a.params, sizeof a.params) != 0) params_.push_back(i);
        }
    }

    // Timed: the library calls of one frame. Returns the number of hits, so nothing is optimised away.
    int Frame(float dt) {
        // Removals come first, so a collider with a changed shape loses its old object before the
        // new one enters. Each object leaves the world before it is deleted.
        for (btCollisionObject* o : removes_) {
            world_.removeCollisionObject(o);
            delete o;
        }
        for (btCollisionObject* o : adds_) world_.addCollisionObject(o);
        // The transform must be set first, since updateSingleAabb computes the new box from it.
        // Without the update the tree would keep the old box, and queries at the new place could
        // miss the object.
        for (auto& [o, t] : moves_) {
            o->setWorldTransform(t);
            world_.updateSingleAabb(o);
        }
        // The upkeep the broadphase does in its own collide step, which is never called here. It
        // improves the tree of moving objects a little each frame: with 400 leaves and m_dupdates
        // at 10, it makes 1 + 4000 / 100 = 41 passes.
        btDbvt& tree = broadphase_.m_sets[0];
        if (tree.m_leaves > 0) tree.optimizeIncremental(1 + tree.m_leaves * broadphase_.m_dupdates / 100);

        int hits = 0;
        for (const QueryLog::Ray& r : rays_) {
            const btVector3 from(r.from[0], r.from[1], r.from[2]), to(r.to[0], r.to[1], r.to[2]);
            Ray cb(from, to, r.layerMask, r.triggers);
            world_.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        for (const QueryLog::Sphere& q : spheres_) {
            // The probe is never added to the world. contactTest takes it as an outsider, so it
            // can live on the stack for this one query.
            btSphereShape shape(q.radius);
            btCollisionObject probe;
            probe.setCollisionShape(&shape);
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(q.center[0], q.center[1], q.center[2])));
            Touches cb(q.layerMask, q.triggers);
            world_.contactTest(&probe, cb);
            hits += cb.count;
        }
        // Only boxes are compared here; the exact tests follow with the logged pairs. The trigger
        // is in the tree itself and meets its own box, so `hits` is a value to keep the work alive
        // and not a count of true overlaps.
        for (btCollisionObject* t : probes_) {
            btVector3 lo, hi;
            t->getCollisionShape()->getAabb(t->getWorldTransform(), lo, hi);
            Candidates found;
            broadphase_.aabbTest(lo, hi, found);
            hits += found.count;
        }
        for (auto [a, b] : pairs_) hits += Touching(*a, *b);

        // Leaving agents go first to free their slots. In a full crowd, an agent joining in the
        // same frame would otherwise be turned away.
        for (int i : leaves_) crowd_->removeAgent(i);
        for (int i : joins_) {
            const dtCrowdAgent* g = gameCrowd_->getAgent(i);
            Agent& a = agents_[static_cast<size_t>(i)];
            // addAgent gives -1 when there is no free slot. The agent then stays without a
            // counterpart, gets no target, and Gather lists it as joining again next time.
            a.bare = crowd_->addAgent(g->npos, &g->params);
            a.params = g->params;
            if (a.bare >= 0) Target(i);
        }
        for (int i : targets_) Target(i);
        for (int i : params_) {
            Agent& a = agents_[static_cast<size_t>(i)];
            // Remembered as well as handed over, so the next Gather compares against what the bare
            // crowd really has.
            a.params = gameCrowd_->getAgent(i)->params;
            crowd_->updateAgentParameters(a.bare, &a.params);
        }
        // With 0.05 s as the longest step, a frame of 1/60 s takes one step and one of 0.12 s
        // takes three of 0.04 s. The cap of eight means a frame of 0.5 s runs in steps of 0.0625
        // s, longer than the limit.
        const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxCrowdStep)), 1, 8);
        for (int i = 0; i < steps; ++i) crowd_->update(dt / static_cast<float>(steps), nullptr);
        return hits;
    }

    // These sizes describe the last Gather; the benchmark adds them up frame by frame.
    size_t rays() const { return rays_.size(); }
    size_t spheres() const { return spheres_.size(); }
    size_t pairTests() const { return pairs_.size(); }
    int agents() const {
        int n = 0;
        // The loop runs over the capacity, so the active flags have to be counted.
        for (int i = 0; i < crowd_->getAgentCount(); ++i) n += crowd_->getAgent(i)->active;
        return n;
    }

private:
    static constexpr float kMaxAgentRadius = 1.0f;  // as the game's navigation settings
    static constexpr float kMaxCrowdStep = 0.05f;   // the game splits longer frames alike

    // The mirror of one collider: it owns the Bullet object but not the shape, whose address is
    // kept only to notice a change.
    struct Object {
        std::unique_ptr<btCollisionObject> object;
        const btCollisionShape* shape = nullptr;
        uint64_t seen = 0;
    };
    struct Agent {
        // The agent's index in the bare crowd, or -1 while it has none. It need not equal the
        // game's index.
        int bare = -1;
        // From here on, the values last handed to the bare crowd; Gather finds changes by
        // comparing the game's agent with them.
        dtPolyRef targetRef = 0;
        float targetPos[3] = {};
        dtCrowdAgentParams params{};
    };
    static bool Accepts(const btCollisionObject* o, int mask, bool triggers) {
        if (o->getUserIndex2() && !triggers) return false;
        // A full mask is accepted before any shift, so it admits whatever layer number an object
        // has. Otherwise the layer's bit decides: layer 3 passes with mask 8 but not with mask 4.
        return mask == ~0 || (mask & (1 << o->getUserIndex())) != 0;
    }
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        int mask;
        bool triggers;
        Ray(const btVector3& a, const btVector3& b, int m, bool t) : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
        // Replaces Bullet's own group and mask test entirely, so the layer and trigger rule in
        // Accepts is the only filter.
        bool needsCollision(btBroadphaseProxy* p) const override {
            return Accepts(static_cast<const btCollisionObject*>(p->m_clientObject), mask, triggers);
        }
    };
    struct Touches : btCollisionWorld::ContactResultCallback {
        int mask;
        bool triggers;
        int count = 0;
        Touches(int m, bool t) : mask(m), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* p) const override {
            return Accepts(static_cast<const btCollisionObject*>(p->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet can report points where the shapes are still slightly apart. Those have a
            // positive distance and do not count; exact contact at 0 does.
            count += cp.getDistance() <= 0;
            return 0;
        }
    };
    struct Candidates : btBroadphaseAabbCallback {
        int count = 0;
        bool process(const btBroadphaseProxy*) override {
            ++count;
            return true;
        }
    };
    // The cheapest library test of whether two shapes touch: GJK for convex pairs, else the
    // contact pipeline.
    bool Touching(const btCollisionObject& a, const btCollisionObject& b) {
        const btCollisionShape* sa = a.getCollisionShape();
        const btCollisionShape* sb = b.getCollisionShape();
        if (sa->isConvex() && sb->isConvex()) {
            btGjkEpaSolver2::sResults r;
            const auto* ca = static_cast<const btConvexShape*>(sa);
            const auto* cb = static_cast<const btConvexShape*>(sb);
            // Distance measures between the shapes without their margins, so they touch once the
            // gap is no wider than both margins together: with margins of 0.04 each, a gap of 0.06
            // touches and one of 0.09 does not. The vector is only the first guess for the search
            // direction.
            if (btGjkEpaSolver2::Distance(ca, a.getWorldTransform(), cb, b.getWorldTransform(), btVector3(1, 0, 0), r))
                return r.distance <= ca->getMargin() + cb->getMargin();
            // No distance was found, either because the shapes overlap even without margins or
            // because the solver failed; only the overlap counts as touching.
            return r.status == btGjkEpaSolver2::sResults::Penetrating;
        }
        // Admits every layer and triggers too, as the pair was already chosen by the game.
        Touches contact(~0, true);
        world_.contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), contact);
        return contact.count > 0;
    }
    void Target(int i) {
        const dtCrowdAgent* g = gameCrowd_->getAgent(i);
        Agent& a = agents_[static_cast<size_t>(i)];
        // Recorded before the request, so the next Gather sees no change unless the game sets
        // another target. The agent must have a valid bare index by now.
        a.targetRef = g->targetRef;
        std::copy(g->targetPos, g->targetPos + 3, a.targetPos);
        // Without a polygon there is nothing to request, so the bare agent's old target is cleared
        // and it stops when the game's does.
        if (g->targetState == DT_CROWDAGENT_TARGET_NONE || !g->targetRef)
            crowd_->resetMoveTarget(a.bare);
        else
            crowd_->requestMoveTarget(a.bare, g->targetRef, g->targetPos);
    }

    const PhysicsWorld& physics_;
    // The order of the next five members matters: each takes the address of earlier ones, so they
    // must be built in this order and destroyed in reverse.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btNullPairCache pairCache_;
    btDbvtBroadphase broadphase_{&pairCache_};
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    std::unordered_map<uint64_t, Object> objects_;
    uint64_t stamp_ = 0;
    // adds_ only points at objects owned by objects_, while removes_ owns its objects until Frame
    // deletes them.
    std::vector<btCollisionObject*> adds_, removes_;
    std::vector<std::pair<btCollisionObject*, btTransform>> moves_;
    std::vector<btCollisionObject*> probes_;
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> pairs_;
    std::vector<QueryLog::Ray> rays_;
    std::vector<QueryLog::Sphere> spheres_;
    // The game's crowd is only read. The bare one below is owned and freed in the destructor.
    dtCrowd* gameCrowd_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<Agent> agents_;
    // leaves_ holds indices of the bare crowd, because the game's slot has been reset by the time
    // Frame runs. The other three hold indices of the game's crowd.
    std::vector<int> joins_, leaves_, targets_, params_;
};

// One row of the scaling table, kept for the summary printed after the runs.
struct Row {
    // Milliseconds of thread CPU time, not wall time.
    double game = 0, gameP99 = 0, bare = 0, bareP99 = 0;
};
std::map<int, Row>& Rows() {
    // Shared by the benchmark runs and main. The map sorts by number of soldiers, so the table
    // comes out in ascending order although 300 runs first.
    static std::map<int, Row> rows;
    return rows;
}

void BM_StressWave(benchmark::State& state) {
    SetLogToStdout(false);
    const int soldiers = static_cast<int>(state.range(0));
    auto dir = bench::ScratchDir("ridgeline-stress-");
    std::filesystem::create_directories(dir);
    constexpr int kWarmup = 300;    // frames after the tap: everyone has reached his place and fires
    constexpr int kMeasured = 900;  // 15 s of game time: several reload and fire rounds
    // `frames` holds wall time; `cpuFrames` and `bare` hold the thread's CPU time, so the ratio of
    // game to bare compares like with like.
    std::vector<double> frames, cpuFrames, logic, collision, navigation, bare;
    double rays = 0, spheres = 0, pairTests = 0;
    int agents = 0, crowd = 0;
    Fighters seen;
    int sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunOptions o;
        o.resources = RIDGELINE_SOURCE_RESOURCES;
        o.dataDir = dir / "data";
        o.levelFile = StressLevel(soldiers, dir);
        o.overlayDrawn = false;  // as a headless run: nothing draws the frames
        auto runner = std::make_unique<GameRunner>(o);
        // An empty path is tested first, so the runner never starts without the generated level.
        // Start returns an error text, empty on success.
        if (o.levelFile->empty() || !runner->Start().empty()) {
            state.SkipWithError("levels/Stress does not load");
            break;
        }
        // The bot only taps Play; after that nobody shoots back, so the whole wave keeps firing.
        AutoPlayer bot(*runner);
        // Ends as soon as the game leaves READY, or after 600 frames at the latest. While there is
        // no manager yet, the bot goes on acting.
        for (int i = 0; i < 600; ++i) {
            GameManager* gm = GameManager::instance.Get();
            if (gm && gm->currentGameState != GameManager::GAME_STATE::READY) break;
            bot.Act();
            runner->Step();
        }
        for (int i = 0; i < kWarmup; ++i) runner->Step();
        Scene& scene = *runner->scene();
        PhysicsWorld& physics = *scene.FindSystem<PhysicsWorld>();
        NavWorld& nav = *scene.FindSystem<NavWorld>();
        SplitTimer timer;
        // Timer and log are locals whose addresses go to the scene and the physics world, so both
        // are detached again before the iteration ends.
        timer.physics = &physics;
        timer.nav = &nav;
        scene.SetStageTimer(&timer);
        QueryLog log;
        physics.SetQueryLog(&log);
        BareWorld mirror(physics, nav);
        mirror.Gather(log);
        sink += mirror.Frame(o.dt);  // the bare world takes in the whole scene once, untimed
        // The first two start far above any real count, so the first sample replaces them. Bullets
        // start at 0 because there the largest count is kept.
        Fighters least{1 << 30, 1 << 30, 0};
        state.ResumeTiming();
        for (int i = 0; i < kMeasured; ++i) {
            // Timer and log are emptied before each step, so the split and the mirrored queries
            // belong to exactly one frame.
            timer.Clear();
            log.Clear();
            auto t0 = std::chrono::steady_clock::now();
            double c0 = bench::ThreadSeconds() * 1e3;
            runner->Step();
            double c1 = bench::ThreadSeconds() * 1e3;
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpuFrames.push_back(c1 - c0);
            logic.push_back(timer.logic * 1e3);
            collision.push_back(timer.collision * 1e3);
            navigation.push_back(timer.navigation * 1e3);

            // Lies between the two CPU measurements and so counts in neither. The benchmark
            // library's own timer does run through it, which is why the figures to read are the
            // counters set below.
            mirror.Gather(log);
            double b0 = bench::ThreadSeconds() * 1e3;
            sink += mirror.Frame(o.dt);
            bare.push_back(bench::ThreadSeconds() * 1e3 - b0);
            rays += static_cast<double>(mirror.rays());
            spheres += static_cast<double>(mirror.spheres());
            pairTests += static_cast<double>(mirror.pairTests());
            // Samples frames 0, 60, and so on up to 840, fifteen in all. Searching the scene is
            // kept out of the library's timing.
            if (i % 60 == 0) {
                state.PauseTiming();
                Fighters f = Count(scene);
                least.alive = std::min(least.alive, f.alive);
                least.firing = std::min(least.firing, f.firing);
                least.bullets = std::max(least.bullets, f.bullets);
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        // Both crowd sizes are read while the game still exists; the runner is destroyed a few
        // lines below.
        agents = mirror.agents();
        crowd = nav.crowdSize();
        physics.SetQueryLog(nullptr);
        scene.SetStageTimer(nullptr);
        seen = least;
        runner.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sink);
    std::filesystem::remove_all(dir);
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    };
    // At least 1, so a run that failed to load divides by one and reports zeros.
    const double n = std::max<double>(1, static_cast<double>(frames.size()));
    Row row{Percentile(cpuFrames, 0.5), Percentile(cpuFrames, 0.99), Percentile(bare, 0.5), Percentile(bare, 0.99)};
    // A failed run has no samples and leaves a row of zeros, which the table in main has to cope
    // with.
    Rows()[soldiers] = row;
    state.counters["soldiers"] = soldiers;
    state.counters["ms_median"] = Percentile(frames, 0.5);
    state.counters["ms_p99"] = Percentile(frames, 0.99);
    state.counters["ms_mean"] = mean(frames);
    state.counters["cpu_ms_median"] = row.game;
    state.counters["cpu_ms_p99"] = row.gameP99;
    state.counters["bare_ms_median"] = row.bare;
    state.counters["bare_ms_p99"] = row.bareP99;
    state.counters["ratio_median"] = row.bare > 0 ? row.game / row.bare : 0;
    state.counters["p99_over_median"] = row.game > 0 ? row.gameP99 / row.game : 0;
    state.counters["logic_ms"] = mean(logic);
    state.counters["collision_ms"] = mean(collision);
    state.counters["nav_ms"] = mean(navigation);
    state.counters["rays_per_frame"] = rays / n;
    state.counters["overlaps_per_frame"] = spheres / n;
    state.counters["pair_tests_per_frame"] = pairTests / n;
    state.counters["crowd"] = crowd;
    state.counters["bare_agents"] = agents;
    state.counters["alive_min"] = seen.alive;
    state.counters["fighting_min"] = seen.firing;
    state.counters["bullets_max"] = seen.bullets;
}
// 300 first: it is the headline figure, read as the program's first result.
BENCHMARK(BM_StressWave)->Arg(300)->Arg(50)->Arg(100)->Arg(200)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// After the runs, the scaling table: cost per soldier against the 300-soldier wave.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& rows = Rows();
    // Missing when a filter on the command line left out the 300-soldier run; the last column then
    // prints 0.
    auto base = rows.find(300);
    std::printf("\nsoldiers | game median ms | game p99 ms | bare median ms | bare p99 ms | game/bare | game us per soldier | per soldier vs 300\n");
    for (const auto& [n, r] : rows) {
        // Milliseconds to microseconds, shared among the soldiers. If 300 cost 2.4 ms and 600 cost
        // 3 ms, that is 8 and 5 us each, and the last column shows 0.63 for 600: below 1, the cost
        // grows more slowly than the wave.
        const double perSoldier = r.game * 1e3 / n;
        const double vs300 = base != rows.end() && base->second.game > 0 ? perSoldier / (base->second.game * 1e3 / 300) : 0;
        std::printf("%d | %.3f | %.3f | %.3f | %.3f | %.2f | %.2f | %.2f\n", n, r.game, r.gameP99, r.bare, r.bareP99,
                    r.bare > 0 ? r.game / r.bare : 0.0, perSoldier, vs300);
    }
    return 0;
}
