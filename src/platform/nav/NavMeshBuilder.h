// NavMeshBuilder: turns level geometry (walkable floors, obstacles) into a Detour navigation mesh with Recast.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class dtNavMesh;

namespace rl {

// Agent size and voxel resolution of a build, and the crowd that walks on it.
struct NavSettings {
    float agentRadius = 0.4f;  // walkable area keeps this far from walls and obstacles
    float agentHeight = 1.8f;  // clearance needed under overhangs
    float agentClimb = 0.4f;   // steps up to this height are walkable
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
    int maxAgents = 128;       // crowd capacity
    float maxAgentRadius = 1.0f;
    int avoidanceQuality = 1;  // 0 (cheapest) to 3 (best) local avoidance between agents
};

// World-space input of a build.
struct NavGeometry {
    struct Box {
        Vec3 center;
        Quat rotation;
        Vec3 halfExtents;
        bool walkable = true;
    };
    struct Mesh {
        std::vector<Vec3> vertices;
        std::vector<int> indices;  // three per triangle
        bool walkable = true;
    };
    std::vector<Box> boxes;
    std::vector<Mesh> meshes;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class NavMeshBuilder {
public:
    // Boxes are filled solid; mesh triangles are floor where their slope allows, whichever way
    // they wind. An obstacle's cut is its convex footprint on the ground (tops included, so no
    // islands form on crates), widened by the agent radius. Null on failure, with the reason in `error`.
    // A bake made from the same input (NavMeshBake) is served instead of building, as it is the same mesh.
    static NavMeshPtr Build(const NavGeometry& geometry, const NavSettings& settings, std::string& error);
    // The same, always building (what a bake is made from).
    static NavMeshPtr BuildFresh(const NavGeometry& geometry, const NavSettings& settings, std::string& error);
};

}  // namespace rl
