// NavWorld: the scene's navigation mesh (from NavMeshSource markup) and the crowd of NavAgents on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/scene/Scene.h"

class dtCrowd;
class dtNavMesh;

namespace rl {

class Resources;
struct Template;

// The crowd is stepped in the early stage of each frame.
class NavWorld : public SceneSystem {
public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;

    // Settings take effect at the next build.
    NavSettings& settings() { return settings_; }

    // Builds the mesh from every active NavMeshSource and a fresh crowd; agents already enabled
    // join it where they stand. Game code calls it once a level is loaded; without that the first
    // frame with an agent builds it. On failure logs one error, keeps no mesh and returns false.
    bool BuildNavMesh();
    // The same without the log: on failure the reason is in `error`.
    bool BuildNavMesh(std::string& error);
    // The same from given geometry (a level built hidden, which the scene's sources do not show).
    bool BuildNavMesh(const NavGeometry& geometry, std::string& error);
    bool hasNavMesh() const;

    // The point of the mesh nearest `position`, if one is within `maxDistance`.
    bool SamplePosition(const Vec3& position, float maxDistance, Vec3& out) const;
    // Length of the shortest walkable path between two points of the mesh; negative when there is none.
    float PathLength(const Vec3& from, const Vec3& to) const;

    // Sets the crowd's capacity (settings().maxAgents). A crowd already built is made anew at the
    // new size: agents keep their places and destinations, and start again from rest.
    void SetCrowdCapacity(int places);
    // Agents in the crowd (enabled agents beyond its capacity wait for a free place).
    int crowdSize() const;
    // The Detour objects behind the world, for a benchmark that mirrors them; nullptr without a mesh.
    const dtNavMesh* navMesh() const;
    const dtCrowd* crowd() const;

    // Step 3 of the frame: joins waiting agents, moves the crowd by `dt`, moves their objects.
    void EarlyStage(float dt) override;

    // The level geometry of the scene's active NavMeshSources, in world space.
    static NavGeometry CollectGeometry(Scene& scene);
    // The geometry of `root`'s subtree as it will be once `root` is shown (an instance built
    // hidden, as validation builds it): sources hidden below it do not count.
    static NavGeometry CollectGeometry(const GameObject& root);
    // Builds the navigation mesh of level template `level` as level loading builds it, and throws
    // a LoadError naming the level's file when it cannot be built (or the template not instantiated).
    static void RequireNavMesh(Resources& resources, const Template& level);
    // The message of a level whose navigation mesh cannot be built, `reason` being the builder's.
    static std::string NoNavMesh(const std::string& reason) { return "the navigation mesh cannot be built: " + reason; }

private:
    friend class NavAgent;
    struct Detour;

    // Called by NavAgent.
    void Add(NavAgent& a);
    void Remove(NavAgent& a);
    bool SetDestination(NavAgent& a, const Vec3& target);
    void SetStopped(NavAgent& a, bool stopped);
    void ResetPath(NavAgent& a);
    bool Warp(NavAgent& a, const Vec3& position);
    float Remaining(const NavAgent& a) const;
    NavAgent::PathStatus Status(const NavAgent& a) const;
    Vec3 Velocity(const NavAgent& a) const;

    bool Join(NavAgent& a);
    void Leave(NavAgent& a);
    bool Request(NavAgent& a);
    void Head(NavAgent& a, const Vec3& target, uint64_t ref, bool substitute);
    bool Reachable(const NavAgent& a) const;
    void HeadForNearestReachable(NavAgent& a);
    void PushParams(NavAgent& a);
    void Follow(NavAgent& a, float dt);

    Scene& scene_;
    NavSettings settings_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavAgent*> agents_;  // enabled agents, in the order they were enabled
    int inCrowd_ = 0;
    bool lazyBuildFailed_ = false;
    bool fullReported_ = false;
};

}  // namespace rl
