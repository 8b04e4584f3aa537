/*
 * Holds a scene's navigation mesh, path query and crowd, and moves NavAgents through them. A build
 * gathers world-space boxes and triangles from the sources, passes them to NavMeshBuilder and then
 * joins the known agents to a new crowd. Each frame EarlyStage takes in waiting agents, moved
 * objects and changed settings, steps the crowd, and has Follow copy the result back to the
 * transforms. The link between the two sides is `crowdIndex_`: a negative value means the agent
 * waits outside the crowd, and `inCrowd_` must equal the number of agents with a non-negative one.
 */
#include "platform/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/log/Log.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"

namespace rl {

namespace {

// Sizes the query's pool of search nodes and also caps the polygons that HeadForNearestReachable
// can look at.
constexpr int kQueryNodes = 2048;
constexpr int kMaxStraightPath = 256;
constexpr int kMaxPath = 256;
constexpr float kArriveDistance = 0.05f;   // "there" for a stopping distance of 0
constexpr float kPartialRetry = 1.0f;      // seconds between new attempts at an unreachable destination
constexpr float kMaxStep = 0.05f;          // longest crowd step; longer frames are split
// Caps the work of a slow frame. Past 0.4 s the steps grow longer than kMaxStep instead: 1 s runs
// as 8 steps of 0.125 s.
constexpr int kMaxSteps = 8;
constexpr float kRad2Deg = 57.29577951308232f;

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

static_assert(sizeof(dtPolyRef) <= sizeof(uint64_t), "agents keep polygon references in 64 bits");

}  // namespace

// Owns the Detour objects of one build. The destructor body frees the crowd and the query before
// the `mesh` member is destroyed, so neither outlives the mesh it points into. Both free calls
// accept null, so a half-built Detour can simply be dropped.
struct NavWorld::Detour {
    NavMeshPtr mesh;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    // The nearest point of the mesh, looking ever wider around `p`.
    bool Snap(const Vec3& p, Vec3& out, dtPolyRef* refOut = nullptr) const {
        // Half extents of the search boxes, tried in turn. A point 5 units beside the mesh misses
        // the first box and is found with the second.
        static const float kExtents[][3] = {{2, 4, 2}, {8, 8, 8}, {32, 32, 32}};
        const float c[3] = {p.x, p.y, p.z};
        for (const auto& ext : kExtents) {
            dtPolyRef ref = 0;
            float nearest[3];
            // findNearestPoly also succeeds when the box holds no polygon, leaving `ref` at 0, so
            // both checks are needed. `out` is written only on a hit.
            if (dtStatusSucceed(query->findNearestPoly(c, ext, &filter, &ref, nearest)) && ref) {
                out = V(nearest);
                if (refOut) *refOut = ref;
                return true;
            }
        }
        return false;
    }

    // Length of the polygon corridor `path` once pulled straight, summed from corner to corner.
    // With an empty corridor or a failed query it falls back to the direct distance between the
    // two ends.
    float StraightLength(const float* start, const float* end, const dtPolyRef* path, int npath) const {
        float pts[kMaxStraightPath * 3];
        int n = 0;
        if (npath <= 0 ||
            dtStatusFailed(query->findStraightPath(start, end, path, npath, pts, nullptr, nullptr, &n, kMaxStraightPath)))
            return Distance(V(start), V(end));
        float sum = 0;
        for (int i = 1; i < n; ++i) sum += Distance(V(pts + 3 * (i - 1)), V(pts + 3 * i));
        return sum;
    }
};

NavWorld::NavWorld(Scene& scene) : scene_(scene) {}

// Runs while `detour_` still exists, so the agents can leave the crowd properly. Remove also
// clears their `world_`, so an agent that outlives the world keeps no pointer to it.
NavWorld::~NavWorld() {
    while (!agents_.empty()) Remove(*agents_.back());
}

bool NavWorld::hasNavMesh() const { return detour_ != nullptr; }

int NavWorld::crowdSize() const { return inCrowd_; }

namespace {
// Appends one source's collider in world space. The box is used if the object has both kinds; an
// object with neither adds nothing.
void AddSource(NavGeometry& geo, const NavMeshSource* src) {
    const Transform& t = src->transform();
    if (auto* box = src->gameObject().GetComponent<BoxCollider>()) {
        const Vec3 s = t.lossyScale();
        NavGeometry::Box b;
        b.center = t.TransformPoint(box->center);
        b.rotation = t.rotation();
        // `size` is a full edge length, and a mirrored object has a negative scale. A size of 4 at
        // scale -0.5 gives -2, made positive and halved to 1.
        b.halfExtents = {std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f,
                         std::fabs(box->size.z * s.z) * 0.5f};
        b.walkable = src->walkable;
        geo.boxes.push_back(b);
    } else if (auto* mesh = src->gameObject().GetComponent<MeshCollider>()) {
        NavGeometry::Mesh m;
        m.vertices.reserve(mesh->vertices.size());
        // NavGeometry::Mesh has no transform of its own, so position, rotation and scale are
        // applied to the vertices here.
        for (const Vec3& v : mesh->vertices) m.vertices.push_back(t.TransformPoint(v));
        m.indices = mesh->indices;
        m.walkable = src->walkable;
        geo.meshes.push_back(std::move(m));
    }
}
}  // namespace

NavGeometry NavWorld::CollectGeometry(Scene& scene) {
    NavGeometry geo;
    std::vector<NavMeshSource*> sources;
    scene.FindObjectsOfType(sources);
    for (NavMeshSource* src : sources)
        if (src->isActiveAndEnabled()) AddSource(geo, src);
    return geo;
}

NavGeometry NavWorld::CollectGeometry(const GameObject& root) {
    NavGeometry geo;
    std::vector<NavMeshSource*> sources;
    root.GetComponentsInChildren(sources, true);
    for (NavMeshSource* src : sources) {
        bool shown = src->enabled();
        // Walks up from the source and stops at the first inactive object or at `root`. The state
        // of `root` itself is left out, because it is still hidden while this runs. Sources must
        // lie below `root`, or the walk would run past the top.
        for (const GameObject* o = &src->gameObject(); shown && o != &root; o = o->parent()) shown = o->activeSelf();
        if (shown) AddSource(geo, src);
    }
    return geo;
}

// Builds the level in a temporary scene and discards the mesh, since only success counts. It uses
// default NavSettings, so a level that needs other settings is still judged by the defaults.
void NavWorld::RequireNavMesh(Resources& resources, const Template& level) {
    Services services;
    services.resources = &resources;
    Scene scratch(services, "navigation check");
    const GameObject* root = resources.BuildHidden(scratch, level);
    std::string error;
    if (!NavMeshBuilder::Build(CollectGeometry(*root), NavSettings{}, error)) throw LoadError(level.file, "", NoNavMesh(error));
}

bool NavWorld::BuildNavMesh() {
    std::string error;
    if (BuildNavMesh(error)) return true;
    LogError("navigation: " + error);
    return false;
}

namespace {
// A crowd of `settings.maxAgents` places on `mesh` with the avoidance presets, or nullptr.
dtCrowd* NewCrowd(const NavSettings& settings, dtNavMesh* mesh) {
    dtCrowd* crowd = dtAllocCrowd();
    // Raises a capacity below 1 to 1, as the check for a full crowd in Join does; the two limits
    // must agree.
    if (!crowd || !crowd->init(std::max(1, settings.maxAgents), settings.maxAgentRadius, mesh)) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    // Local avoidance presets from cheap to thorough.
    for (int q = 0; q < 4; ++q) {
        // Preset 0 is the starting point on each pass, though the first pass has already changed
        // it. That works because the same four fields are set for each `q`, and the others keep
        // the crowd's defaults.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        // The index `q` is the `avoidanceQuality` that ParamsOf selects. Quality 2, for example,
        // gets 7 divisions, 2 rings and depth 3.
        p.adaptiveDivs = q < 2 ? 5 : 7;
        p.adaptiveRings = q < 3 ? 2 : 3;
        p.adaptiveDepth = q == 0 ? 1 : (q == 1 ? 2 : 3);
        crowd->setObstacleAvoidanceParams(q, &p);
    }
    return crowd;
}
}  // namespace

void NavWorld::SetCrowdCapacity(int places) {
    places = std::max(1, places);
    if (places == settings_.maxAgents) return;
    // Without a mesh there is no crowd to resize; the next build reads the stored number.
    if (!detour_) {
        settings_.maxAgents = places;
        return;
    }
    NavSettings sized = settings_;
    sized.maxAgents = places;
    // The new crowd is made before anything else changes, so a failure leaves the old crowd, its
    // agents and the old capacity in place.
    dtCrowd* crowd = NewCrowd(sized, detour_->mesh.get());
    if (!crowd) {
        LogError("navigation: no crowd of " + std::to_string(places) + " agents; keeping " +
                 std::to_string(settings_.maxAgents));
        return;
    }
    settings_.maxAgents = places;
    fullReported_ = false;
    // These indices belong to the old crowd. They must be cleared before Join runs, because Join
    // takes a non-negative index to mean that the agent is already in.
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    inCrowd_ = 0;
    dtFreeCrowd(detour_->crowd);
    detour_->crowd = crowd;
    // Joins in the order of enabling, so after shrinking the earliest agents get the places and
    // the rest wait. Join also requests their destinations again.
    for (NavAgent* a : agents_) Join(*a);
}

bool NavWorld::BuildNavMesh(std::string& error) { return BuildNavMesh(CollectGeometry(scene_), error); }

bool NavWorld::BuildNavMesh(const NavGeometry& geometry, std::string& error) {
    fullReported_ = false;
    // The old crowd goes first: its agents are re-added to the new one below.
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    inCrowd_ = 0;
    // Dropped before the new build starts, so a failed build leaves no mesh at all rather than the
    // previous one.
    detour_.reset();

    NavMeshPtr mesh = NavMeshBuilder::Build(geometry, settings_, error);
    // After a failure agents wait for the next explicit build rather than retrying every frame.
    lazyBuildFailed_ = true;
    if (!mesh) return false;
    auto d = std::make_unique<Detour>();
    d->mesh = std::move(mesh);
    d->query = dtAllocNavMeshQuery();
    d->crowd = NewCrowd(settings_, d->mesh.get());
    if (!d->query || dtStatusFailed(d->query->init(d->mesh.get(), kQueryNodes)) || !d->crowd) {
        error = "could not set up path queries and the crowd";
        return false;
    }
    // Cleared only when mesh, query and crowd all exist. The returns above leave it set and
    // `detour_` empty, and `d` frees whatever was already made.
    lazyBuildFailed_ = false;
    detour_ = std::move(d);
    for (NavAgent* a : agents_) Join(*a);
    return true;
}

const dtNavMesh* NavWorld::navMesh() const { return detour_ ? detour_->mesh.get() : nullptr; }

const dtCrowd* NavWorld::crowd() const { return detour_ ? detour_->crowd : nullptr; }

bool NavWorld::SamplePosition(const Vec3& position, float maxDistance, Vec3& out) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!detour_ || !(maxDistance >= 0)) return false;
    const float c[3] = {position.x, position.y, position.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(detour_->query->findNearestPoly(c, ext, &detour_->filter, &ref, nearest)) || !ref) return false;
    // The query searches a box, whose corners lie farther away than `maxDistance`. With a limit of
    // 1, a point offset by 0.9 in both x and z is inside the box but about 1.27 away, and is
    // refused.
    if (Distance(V(nearest), position) > maxDistance) return false;
    out = V(nearest);
    return true;
}

float NavWorld::PathLength(const Vec3& from, const Vec3& to) const {
    if (!detour_) return -1;
    Vec3 a, b;
    dtPolyRef ra = 0, rb = 0;
    // Both ends are moved onto the mesh first, so the result leaves out the gap between the given
    // points and the mesh.
    if (!detour_->Snap(from, a, &ra) || !detour_->Snap(to, b, &rb)) return -1;
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    dtPolyRef path[kMaxPath];
    int n = 0;
    // findPath succeeds with a partial path when it can't get to the goal. Only a path whose last
    // polygon is the goal's counts.
    if (dtStatusFailed(detour_->query->findPath(ra, rb, pa, pb, &detour_->filter, path, &n, kMaxPath)) || n == 0 ||
        path[n - 1] != rb)
        return -1;
    return detour_->StraightLength(pa, pb, path, n);
}

// --- agents ---

namespace {
// Translates an agent and the world's settings into crowd parameters. Join and PushParams both use
// it, so a new agent and an updated one follow the same rules.
dtCrowdAgentParams ParamsOf(const NavAgent& a, const NavSettings& s, bool finalApproach) {
    dtCrowdAgentParams p{};
    // The minimum keeps the two ranges below, which are multiples of the radius, above zero. A
    // radius of 0.5 gives ranges of 6 and 15.
    p.radius = std::max(0.01f, a.radius);
    p.height = s.agentHeight;
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance steers clear of the mesh edge and separation keeps a distance from every agent in
    // range, so near its destination (beside a wall, next to a squad mate) an agent would stall
    // short of it: the last stretch goes straight, and only actual contact pushes agents apart.
    if (!finalApproach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Clamped to the four presets that NewCrowd fills in.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(s.avoidanceQuality, 0, 3));
    // Filter 0 belongs to the crowd and is a separate object from `detour_->filter`. A change to
    // area costs or flags has to go into both, or the crowd and the direct queries would disagree
    // about routes.
    p.queryFilterType = 0;
    p.separationWeight = 2.0f;
    return p;
}
}  // namespace

void NavWorld::Add(NavAgent& a) {
    if (a.world_) return;
    a.world_ = this;
    a.crowdIndex_ = -1;
    agents_.push_back(&a);
    // A failed join is no error here: the agent stays in `agents_`, and EarlyStage tries again
    // each frame.
    if (detour_) Join(a);
}

void NavWorld::Remove(NavAgent& a) {
    if (a.world_ != this) return;
    // Comes first because it needs the agent's index to free its place, which a waiting agent can
    // then take.
    Leave(a);
    agents_.erase(std::find(agents_.begin(), agents_.end(), &a));
    a.world_ = nullptr;
}

// Puts an agent into the crowd at the mesh point nearest its object, and returns whether it is in.
// Waiting agents come through here every frame, so the two log messages are each guarded by a
// flag.
bool NavWorld::Join(NavAgent& a) {
    if (!detour_ || a.crowdIndex_ >= 0) return a.crowdIndex_ >= 0;
    if (inCrowd_ >= std::max(1, settings_.maxAgents)) {
        if (!fullReported_)
            LogError("navigation: the crowd is full (" + std::to_string(settings_.maxAgents) +
                     " agents); more agents wait for a free place");
        // Stays set until the next build or change of capacity.
        fullReported_ = true;
        return false;
    }
    Vec3 pos;
    if (!detour_->Snap(a.transform().position(), pos)) {
        if (!a.offMeshReported_)
            LogError("navigation: NavAgent on '" + a.gameObject().name + "' is not near the navigation mesh");
        a.offMeshReported_ = true;
        return false;
    }
    a.finalApproach_ = false;
    const dtCrowdAgentParams params = ParamsOf(a, settings_, false);
    const float p[3] = {pos.x, pos.y, pos.z};
    const int idx = detour_->crowd->addAgent(p, &params);
    if (idx < 0) return false;
    a.crowdIndex_ = idx;
    ++inCrowd_;
    a.offMeshReported_ = false;
    // Records what the crowd was just given, so that PushParams sends only later changes.
    a.pushed_[0] = a.speed;
    a.pushed_[1] = a.acceleration;
    a.pushed_[2] = a.radius;
    a.pushed_[3] = static_cast<float>(settings_.avoidanceQuality);
    // The object itself is moved onto the mesh. `lastPosition_` is read back from the transform,
    // because that is the value EarlyStage compares to detect a move by game code.
    a.transform().SetPosition(pos);
    a.lastPosition_ = a.transform().position();
    // Needs `crowdIndex_` to be set already, as Request does not contact the crowd for an agent
    // outside it.
    if (a.hasDestination_) Request(a);
    return true;
}

// Gives up the place but keeps the destination, so a later Join takes up the walk again.
void NavWorld::Leave(NavAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (detour_) detour_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    --inCrowd_;
}

// Sets the goal the agent walks to now; the agent must be in the crowd. `destination_` is not
// touched, so a substitute goal can later be swapped for the real one. A stopped agent only
// records the goal, and SetStopped requests it again on release.
void NavWorld::Head(NavAgent& a, const Vec3& target, uint64_t ref, bool substitute) {
    a.target_ = target;
    a.targetRef_ = ref;
    a.substitute_ = substitute;
    a.arrived_ = false;
    a.retryTimer_ = 0;
    const float p[3] = {target.x, target.y, target.z};
    if (a.stopped_)
        detour_->crowd->resetMoveTarget(a.crowdIndex_);
    else
        detour_->crowd->requestMoveTarget(a.crowdIndex_, static_cast<dtPolyRef>(ref), p);
}

bool NavWorld::Request(NavAgent& a) {
    a.arrived_ = false;
    a.substitute_ = false;
    // Outside the crowd the request is accepted unchecked; Join repeats it once the agent is in.
    if (a.crowdIndex_ < 0) return true;
    Vec3 dest;
    dtPolyRef ref = 0;
    // Starts from the point originally asked for, not from `destination_`. After a rebuild this
    // finds a fresh point and polygon, as references into the former mesh no longer apply.
    if (!detour_->Snap(a.requested_, dest, &ref)) {
        // Nowhere near this mesh: drop it rather than walk somewhere arbitrary.
        a.hasDestination_ = false;
        detour_->crowd->resetMoveTarget(a.crowdIndex_);
        return false;
    }
    a.destination_ = dest;
    a.destinationRef_ = ref;
    Head(a, dest, ref, false);
    return true;
}

// Tells whether the real destination can be reached from the polygon the agent stands on, without
// changing its present goal. The agent must be in the crowd.
bool NavWorld::Reachable(const NavAgent& a) const {
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    const float goal[3] = {a.destination_.x, a.destination_.y, a.destination_.z};
    dtPolyRef path[kMaxPath];
    int n = 0;
    const dtStatus st =
        detour_->query->findPath(start, static_cast<dtPolyRef>(a.destinationRef_), ag->npos, goal, &detour_->filter,
                                 path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return false;
    // A search cut short by its limits says nothing: let the crowd plan it in full.
    if (dtStatusDetail(st, DT_OUT_OF_NODES) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) return true;
    // A partial path ends on some other polygon.
    return path[n - 1] == a.destinationRef_;
}

void NavWorld::HeadForNearestReachable(NavAgent& a) {
    // Every polygon reachable from the agent (as far as the search reaches), and on them the
    // point nearest the destination. Detour's own partial path ends wherever its search
    // heuristic gave up, often a corner well away from it.
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return;
    std::vector<dtPolyRef> polys(kQueryNodes);
    int n = 0;
    // The radius is large enough to leave the limit to the result count. The search spreads
    // outward by travel cost, so when the buffer is full it is the costliest polygons that are
    // missing. If the call fails, `n` stays 0 and no goal is set.
    detour_->query->findPolysAroundCircle(start, ag->npos, 1e6f, &detour_->filter, polys.data(), nullptr, nullptr, &n,
                                          kQueryNodes);
    const float goal[3] = {a.destination_.x, a.destination_.y, a.destination_.z};
    float best = std::numeric_limits<float>::max();
    dtPolyRef bestRef = 0;
    Vec3 bestPoint;
    for (int i = 0; i < n; ++i) {
        float c[3];
        if (dtStatusFailed(detour_->query->closestPointOnPoly(polys[static_cast<size_t>(i)], goal, c, nullptr)))
            continue;
        const float d = Distance(V(c), a.destination_);
        if (d < best) {
            best = d;
            bestRef = polys[static_cast<size_t>(i)];
            bestPoint = V(c);
        }
    }
    // If nothing was found the agent keeps its partial path, and EarlyStage calls this again next
    // frame.
    if (bestRef) Head(a, bestPoint, bestRef, true);
}

bool NavWorld::SetDestination(NavAgent& a, const Vec3& target) {
    if (a.crowdIndex_ >= 0) {
        Vec3 dest;
        // Tested before any field is written, so a refused target leaves the previous destination
        // in force.
        if (!detour_->Snap(target, dest)) return false;
    }
    a.requested_ = target;
    // Provisional values: an agent outside the crowd measures its remaining distance to the raw
    // target until Request replaces it with a point on the mesh.
    a.destination_ = a.target_ = target;
    a.hasDestination_ = true;
    return Request(a);
}

void NavWorld::SetStopped(NavAgent& a, bool stopped) {
    if (a.stopped_ == stopped) return;
    a.stopped_ = stopped;
    if (a.crowdIndex_ < 0) return;
    if (stopped)
        detour_->crowd->resetMoveTarget(a.crowdIndex_);
    else if (a.hasDestination_ && !a.arrived_)
        Request(a);
}

void NavWorld::ResetPath(NavAgent& a) {
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.substitute_ = false;
    if (a.crowdIndex_ >= 0) detour_->crowd->resetMoveTarget(a.crowdIndex_);
}

// Leaves and rejoins, so the agent gets a new corridor at the new place and starts from rest. Join
// may shift the object onto the mesh; if it fails, the object stays at `position` and the agent
// waits outside the crowd.
bool NavWorld::Warp(NavAgent& a, const Vec3& position) {
    Leave(a);
    a.transform().SetPosition(position);
    a.lastPosition_ = a.transform().position();
    return detour_ ? Join(a) : true;
}

float NavWorld::Remaining(const NavAgent& a) const {
    if (!a.hasDestination_) return 0;
    const Vec3 pos = a.transform().position();
    if (a.crowdIndex_ < 0 || a.arrived_) return Distance(pos, a.target_);
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    // The corridor can be measured once the target is valid, or when a stopped agent still holds a
    // path. While the crowd is planning, it doesn't yet lead to the new goal, so the direct
    // distance is used.
    const bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                         (ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->corridor.getPathCount() > 0);
    if (!planned) return Distance(pos, a.target_);
    // The crowd keeps only the next few corners. If the last one is the end of the path, adding
    // them up is enough: 3 to a corner and 4 on to the end gives 7. Otherwise the whole corridor
    // is measured below.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float sum = 0;
        Vec3 prev = V(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            sum += Distance(prev, V(ag->cornerVerts + 3 * i));
            prev = V(ag->cornerVerts + 3 * i);
        }
        return sum;
    }
    return detour_->StraightLength(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                   ag->corridor.getPathCount());
}

NavAgent::PathStatus NavWorld::Status(const NavAgent& a) const {
    using S = NavAgent::PathStatus;
    if (!a.hasDestination_) return S::None;
    if (a.crowdIndex_ < 0) return S::Pending;
    // Checked before `arrived_`, so an agent that has reached a substitute goal still reports
    // Partial.
    if (a.substitute_) return S::Partial;
    if (a.arrived_) return S::Complete;
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_FAILED: return S::Failed;
        case DT_CROWDAGENT_TARGET_VALID:
        case DT_CROWDAGENT_TARGET_NONE: return ag->partial ? S::Partial : S::Complete;
        default: return S::Pending;
    }
}

Vec3 NavWorld::Velocity(const NavAgent& a) const {
    if (a.crowdIndex_ < 0 || !detour_) return {};
    return V(detour_->crowd->getAgent(a.crowdIndex_)->vel);
}

// Sends parameters to the crowd only when a value or the final approach has changed. EarlyStage
// calls it before stepping, so changes made by game code count in the same frame.
void NavWorld::PushParams(NavAgent& a) {
    // The last stretch: the end of the path is in sight and close.
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    bool finalApproach = false;
    if (a.hasDestination_ && !a.arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)))
        finalApproach = Remaining(a) <= a.stoppingDistance + std::max(1.0f, 3.0f * a.radius);
    const float now[4] = {a.speed, a.acceleration, a.radius, static_cast<float>(settings_.avoidanceQuality)};
    if (std::equal(now, now + 4, a.pushed_) && finalApproach == a.finalApproach_) return;
    std::copy(now, now + 4, a.pushed_);
    a.finalApproach_ = finalApproach;
    const dtCrowdAgentParams p = ParamsOf(a, settings_, finalApproach);
    detour_->crowd->updateAgentParameters(a.crowdIndex_, &p);
}

void NavWorld::EarlyStage(float dt) {
    if (agents_.empty()) return;
    if (!detour_ && !lazyBuildFailed_) BuildNavMesh();
    if (!detour_) return;

    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.crowdIndex_ < 0 && !Join(a)) continue;
        // Game code placed the object somewhere else: the agent goes with it.
        const Vec3 p = a.transform().position();
        // The limit is a squared length, so moves of up to 0.001 are ignored. If the new place is
        // off the mesh, the agent is skipped for this frame.
        if ((p - a.lastPosition_).SqrLength() > 1e-6f && !Warp(a, p)) continue;
        if (a.hasDestination_ && !a.stopped_) {
            const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
            // The crowd could plan only part of the way to the real destination, so a nearer goal
            // is chosen. Once `substitute_` is set, the branch below takes over.
            if (!a.substitute_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial) {
                HeadForNearestReachable(a);
            } else if (a.substitute_ && (a.retryTimer_ += dt) >= kPartialRetry) {
                // Keep trying: the way may have opened (a rebuilt mesh, a moved agent).
                a.retryTimer_ = 0;
                if (Reachable(a)) Head(a, a.destination_, a.destinationRef_, false);
            }
        }
        PushParams(a);
    }
    if (dt > 0) {
        // A frame of 0.12 s gives 2.4, rounded up to 3 steps of 0.04 s.
        const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
        for (int i = 0; i < steps; ++i) detour_->crowd->update(dt / static_cast<float>(steps), nullptr);
    }
    // Runs after the last step and takes the whole frame's `dt`, because turning is done once per
    // frame, not once per step.
    for (NavAgent* a : agents_)
        if (a->crowdIndex_ >= 0) Follow(*a, dt);
}

void NavWorld::Follow(NavAgent& a, float dt) {
    const dtCrowdAgent* ag = detour_->crowd->getAgent(a.crowdIndex_);
    const Vec3 pos = V(ag->npos);
    Transform& t = a.transform();
    // An unmoved agent leaves its transform untouched. As in Join, the stored position is read
    // back, so the crowd's own move is not taken for one by game code.
    if (!(pos == a.lastPosition_)) {
        t.SetPosition(pos);
        a.lastPosition_ = t.position();
    }
    const Vec3 vel = V(ag->vel);
    // The limit is a squared speed: at 0.1 or slower the object keeps its facing, as the direction
    // of so small a velocity means little.
    if (a.updateRotation && vel.x * vel.x + vel.z * vel.z > 0.01f) {
        // Yaw 0 faces +z, so a velocity along +x gives atan2(1, 0), or 90 degrees. An
        // `angularSpeed` of 0 or less turns the object at once.
        const Quat facing = Quat::Euler(0, std::atan2(vel.x, vel.z) * kRad2Deg, 0);
        t.SetRotation(a.angularSpeed > 0 ? Quat::RotateTowards(t.rotation(), facing, a.angularSpeed * dt) : facing);
    }
    if (!a.hasDestination_ || a.stopped_) return;
    // A substitute goal is walked right up to; the agent's stopping distance applies only to the
    // real destination.
    const float stopAt = a.substitute_ ? kArriveDistance : std::max(a.stoppingDistance, kArriveDistance);
    if (!a.arrived_) {
        // Arrival can't be judged while the crowd is still planning or has only a partial path,
        // which EarlyStage deals with next frame.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return;
        const bool endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (endInSight && Remaining(a) <= stopAt) {
            // Clears the crowd's target so that the agent comes to rest. `hasDestination_` stays
            // set, which lets the check below bring it back.
            detour_->crowd->resetMoveTarget(a.crowdIndex_);
            a.arrived_ = true;
        }
        return;
    }
    // Arrived, came to rest, and was pushed well away since (by other agents): walk back.
    const float slack = std::max(a.radius, 0.25f);
    // Resting means slower than 0.05. With a stopping distance of 0.5 and a radius of 0.4, the
    // agent walks back only from beyond 0.9; without that slack small nudges would keep restarting
    // it.
    if (vel.SqrLength() < 0.0025f && Distance(pos, a.target_) > stopAt + slack)
        Head(a, a.target_, a.substitute_ ? a.targetRef_ : a.destinationRef_, a.substitute_);
}

}  // namespace rl
