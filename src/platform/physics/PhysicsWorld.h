// PhysicsWorld: the scene's collision world (Bullet, no dynamics): colliders, queries, trigger entries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

class btCollisionWorld;
class btCollisionObject;

namespace rl {

class Collider;

// What one stretch of frames asked of the collision world, for a benchmark that replays the same
// library work on a bare world. Recording is off unless a log is attached.
struct QueryLog {
    struct Ray {
        float from[3], to[3];
        int layerMask;
        bool triggers;
    };
    struct Sphere {
        float center[3];
        float radius;
        int layerMask;
        bool triggers;
    };
    std::vector<Ray> rays;
    std::vector<Sphere> spheres;
    std::vector<uint64_t> triggerProbes;                  // triggers whose neighbours were searched
    std::vector<std::pair<uint64_t, uint64_t>> pairTests;  // (probe, candidate) narrow-phase tests
    void Clear() {
        rays.clear();
        spheres.clear();
        triggerProbes.clear();
        pairTests.clear();
    }
};

// Keeps enabled colliders in step with their transforms, answers queries and reports trigger entries.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // Step 3 of the frame: syncs every collider with its transform, then reports the trigger
    // pairs that began to overlap since the last frame.
    void EarlyStage(float dt) override;

    // Brings moving colliders up to date with their transforms; every query calls it, so a query
    // sees objects moved earlier in the same frame. Static colliders are synced once per frame.
    void SyncForQuery();
    // Syncs every collider, static ones included.
    void SyncAll();

    // Every collider touching `probe` (a shape placed in the world, whether or not it belongs to it) that
    // `accept` lets through, each once, in registration order. Touching surfaces count.
    void Overlapping(const btCollisionObject& probe, const std::function<bool(const Collider&)>& accept,
                     std::vector<Collider*>& out);

    // Whether `c` (a collider of this world) touches the sphere, as Overlapping would find it.
    bool TouchesSphere(const Collider& c, const Vec3& center, float radius);

    btCollisionWorld& collisionWorld() { return *world_; }
    // The collider of a Bullet object of this world (nullptr for a query probe).
    static Collider* ColliderOf(const btCollisionObject* obj);
    size_t colliderCount() const { return colliders_.size(); }
    // The enabled colliders, in no particular order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Records queries and trigger tests into `log` from now on (nullptr stops).
    void SetQueryLog(QueryLog* log) { log_ = log; }
    QueryLog* queryLog() const { return log_; }
    // Syncs that read a collider's world placement (its chain or its shape had changed), ever.
    uint64_t placements() const { return placements_; }
    // Trigger pairs overlapping as of the last trigger pass.
    size_t overlappingPairCount() const { return overlapping_.size(); }

private:
    friend class Collider;

    struct Pair {
        uint64_t a = 0, b = 0;  // registration numbers, a < b
        Collider* ca = nullptr;
        Collider* cb = nullptr;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Bullet;

    void Add(Collider& c);
    void Remove(Collider& c);
    bool Sync(Collider& c);
    void FindTriggerPairs(std::vector<Pair>& out);
    void Deliver(const Ref<Collider>& a, const Ref<Collider>& b);

    Scene& scene_;
    std::unique_ptr<Bullet> bullet_;
    btCollisionWorld* world_ = nullptr;
    std::vector<Collider*> colliders_;
    std::vector<Pair> overlapping_;  // sorted
    // Scratch lists of the trigger pass and of searches, kept for their capacity.
    std::vector<Pair> pairsNow_, entered_;
    std::vector<Collider*> touching_;
    std::vector<btCollisionObject*> candidates_;
    bool searching_ = false;  // candidates_ is in use (an `accept` callback may search again)
    uint64_t nextId_ = 1;
    QueryLog* log_ = nullptr;
    uint64_t placements_ = 0;
    int added_ = 0;  // colliders put into the broadphase since the last frame's sync
};

}  // namespace rl
