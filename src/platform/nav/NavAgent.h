// NavAgent: walks its object over the navigation mesh to a destination as a member of the scene's crowd.
#pragma once

#include <cstdint>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rl {

class NavWorld;

// Steers round walls and other agents and keeps its object on the mesh surface, facing the way it
// walks. The agent owns its object's world position: moving the object by hand is taken as a warp.
class NavAgent : public Component {
public:
    float speed = 3.5f;             // m/s
    float stoppingDistance = 0.0f;  // stops once the path left is this short
    float radius = 0.4f;
    float acceleration = 20.0f;     // m/s^2
    float angularSpeed = 360.0f;    // deg/s turning to face the way it moves; 0 turns at once
    bool updateRotation = true;     // false leaves the turning to game code (aiming while walking)

    enum class PathStatus {
        None,      // no destination
        Pending,   // not on the mesh yet, or the path is being planned
        Complete,  // the path reaches the destination
        Partial,   // the destination cannot be reached: heading for the nearest reachable point
        Failed,    // no path at all
    };

    // Sends the agent to the point of the mesh nearest `target`. False when nothing of the mesh is
    // near it; the previous destination then stays.
    bool SetDestination(const Vec3& target);
    // The destination on the mesh (as requested until the agent is on the mesh).
    const Vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination; the agent slows to a halt.
    void ResetPath();
    // Length of the path left to the destination (to the nearest reachable point for a partial
    // path); the straight distance while a path is planned; 0 without a destination.
    float remainingDistance() const;
    PathStatus pathStatus() const;
    Vec3 velocity() const;
    // A stopped agent halts where it is and keeps its destination.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Moves the agent at once to the point of the mesh nearest `position`; false if none is near
    // (the agent then waits off the mesh).
    bool Warp(const Vec3& position);
    // In the crowd: walking or ready to.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    Vec3 requested_;    // the destination as asked for
    Vec3 destination_;  // on the mesh once resolved
    Vec3 target_;       // where the crowd is taking it: the destination, or the nearest reachable point
    uint64_t destinationRef_ = 0;  // their polygons of the mesh
    uint64_t targetRef_ = 0;
    bool substitute_ = false;  // the destination is out of reach; heading for the nearest point instead
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    bool offMeshReported_ = false;
    bool finalApproach_ = false;
    float retryTimer_ = 0;  // tries an unreachable destination again now and then
    Vec3 lastPosition_;     // where the agent last put its object: another place means a warp
    float pushed_[4] = {};  // speed, acceleration, radius, avoidance: the crowd's copy of them
};

}  // namespace rl
