// PhysicsWorld: the scene's collision world (Bullet, no dynamics): colliders, queries, trigger entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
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
    // sees objects moved earlier in the same frame. It re-places only what was noted as moved
    // since the last query (or noted with Collider::NoteShapeChanged), so a frame of many
    // queries costs the moves, not queries times colliders. Static colliders, and shape fields
    // changed without a note, are synced once per frame.
    void SyncForQuery();
    // Syncs every collider, static ones included.
    void SyncAll();

    // Every collider touching `probe` (a shape placed in the world, whether or not it belongs to it) that
    // `accept` lets through, each once, in registration order. Touching surfaces count.
    template <class Accept>
    void Overlapping(const btCollisionObject& probe, Accept&& accept, std::vector<Collider*>& out) {
        using Fn = std::remove_reference_t<Accept>;
        OverlappingWith(probe, [](void* fn, const Collider& c) -> bool { return (*static_cast<Fn*>(fn))(c); },
                        const_cast<void*>(static_cast<const void*>(&accept)), out);
    }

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
    // The answer of the last narrow-phase test of a (probe, candidate) pair of colliders and the
    // placements it was made for: while neither has been placed anew, the answer stands.
    struct PairKey {
        uint64_t probe = 0, other = 0;
        bool operator==(const PairKey& o) const { return probe == o.probe && other == o.other; }
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.probe * 0x9E3779B97F4A7C15ull ^ k.other); }
    };
    struct Tested {
        uint64_t probeAt = 0, otherAt = 0;  // both colliders' placedAt_ when tested
        uint64_t pass = 0;                  // the trigger pass that last asked
        bool touching = false;
    };

    void Add(Collider& c);
    void Remove(Collider& c);
    // Puts `c` on the list the next query re-places (once); the list is read and cleared by slot.
    void List(const Collider& c);
    bool Listed(size_t slot) const { return (listed_[slot / 64] & Bit(slot)) != 0; }
    void Unlist(size_t slot) { listed_[slot / 64] &= ~Bit(slot); }
    static uint64_t Bit(size_t slot) { return uint64_t{1} << (slot % 64); }
    // Empties that list: everything on it has been synced.
    void ClearList() { std::fill(listed_.begin(), listed_.end(), 0); }
    bool Sync(Collider& c);
    // Overlapping with its filter called through a plain function pointer: the trigger pass
    // filters every broadphase candidate of every trigger.
    void OverlappingWith(const btCollisionObject& probe, bool (*accept)(void*, const Collider&), void* fn,
                         std::vector<Collider*>& out);
    void FindTriggerPairs(std::vector<Pair>& out);
    // Whether a component on `listener`'s object would act on an entry of `other`. Disabled
    // components count: a pair is tracked as soon as it could matter, so enabling one later
    // delivers no entry that was not delivered before.
    bool Wanted(const Collider& listener, const Collider& other) const;
    // Reads, once per trigger pass, what `c`'s object wants of entries and its tag.
    void TakeInterest(const Collider& c) const;
    // Lists the colliders beneath every transform noted as moved (those of any world), and tells
    // whether the notes are whole since this world last checked every collider.
    bool TakeMoved();
    // Lists the colliders on `t`'s object and below it, descending only where there are some.
    static void MarkMoved(const Transform& t);
    // Whether collider `a` (the probe) touches `b`, from the last answer while neither has moved.
    bool TouchingColliders(Collider& a, Collider& b);
    void Deliver(const Ref<Collider>& a, const Ref<Collider>& b);

    Scene& scene_;
    std::unique_ptr<Bullet> bullet_;
    btCollisionWorld* world_ = nullptr;
    std::vector<Collider*> colliders_;
    // One bit per slot of colliders_: to re-place at the next query (noted moves and shapes). Kept
    // by slot so that a query re-places in list order, as a walk of every collider would: the
    // order of Bullet's tree updates decides which of two equally near shapes a ray meets first.
    std::vector<uint64_t> listed_;
    std::vector<Pair> overlapping_;  // sorted
    // Scratch lists of the trigger pass and of searches, kept for their capacity.
    std::vector<Pair> pairsNow_, entered_;
    std::vector<Collider*> touching_;
    std::vector<btCollisionObject*> candidates_;
    bool searching_ = false;  // candidates_ is in use (an `accept` callback may search again)
    uint64_t nextId_ = 1;
    QueryLog* log_ = nullptr;
    uint64_t placements_ = 0;
    uint64_t lostMoves_ = UINT64_MAX;  // Transform::LostMoves() at the last check of every collider
    uint64_t placementSerial_ = 0;  // numbers every change of a Bullet object's place or shape
    std::unordered_map<PairKey, Tested, PairKeyHash> tested_;
    uint64_t triggerPass_ = 0;
    int added_ = 0;  // colliders put into the broadphase since the last frame's sync
};

}  // namespace rl
