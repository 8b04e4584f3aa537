/*
 * Answers ray and sphere queries against a scene's PhysicsWorld. Each query rejects unusable
 * input, syncs moved colliders so that Bullet sees current places, notes itself in the query log
 * if there is one, and then filters candidates by trigger setting and layer. Without a
 * PhysicsWorld a query finds nothing.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {

namespace {

// Rays longer than this are cut to it: beyond any level, and float precision stays sane.
constexpr float kMaxRayLength = 100000.0f;

bool Accepts(const btBroadphaseProxy* proxy, int layerMask, Physics::Triggers triggers) {
    const Collider* c = PhysicsWorld::ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c) return false;
    if (c->isTrigger && triggers == Physics::Triggers::Ignore) return false;
    // The full mask is tested first, so it also takes a layer outside 0 to 31, for which LayerBit
    // gives 0.
    return layerMask == Physics::AllLayers || (layerMask & Physics::LayerBit(c->layer())) != 0;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    int mask;
    Physics::Triggers triggers;
    ClosestRay(const btVector3& from, const btVector3& to, int m, Physics::Triggers t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    // Replaces Bullet's own group and mask test, so refused colliders never reach the ray's shape
    // test.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool Physics::Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float length, RaycastHit& hit,
                      int layerMask, Triggers triggers) {
    PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
    const Vec3 dir = direction.Normalized();
    // Written as !(length > 0) so that NaN is refused along with zero and negative lengths; an
    // infinite length passes and is cut below.
    if (!world || !(length > 0) || dir.SqrLength() == 0 || !Finite(origin) || !Finite(dir)) return false;
    length = std::min(length, kMaxRayLength);
    world->SyncForQuery();

    const Vec3 end = origin + dir * length;
    if (QueryLog* log = world->queryLog())
        log->rays.push_back({{origin.x, origin.y, origin.z}, {end.x, end.y, end.z}, layerMask, triggers == Triggers::Collide});
    const btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    ClosestRay cb(from, to, layerMask, triggers);
    world->collisionWorld().rayTest(from, to, cb);
    // On a miss `hit` keeps whatever the caller had in it.
    if (!cb.hasHit()) return false;

    hit.collider = PhysicsWorld::ColliderOf(cb.m_collisionObject);
    hit.point = {cb.m_hitPointWorld.x(), cb.m_hitPointWorld.y(), cb.m_hitPointWorld.z()};
    hit.normal = Vec3{cb.m_hitNormalWorld.x(), cb.m_hitNormalWorld.y(), cb.m_hitNormalWorld.z()}.Normalized();
    // The fraction is of the cut length: asked for 200000, a ray is cut to 100000, and a hit at
    // fraction 0.25 is 25000 away.
    hit.distance = cb.m_closestHitFraction * length;
    return hit.collider != nullptr;
}

std::vector<Collider*> Physics::OverlapSphere(Scene& scene, const Vec3& center, float radius, int layerMask,
                                              Triggers triggers) {
    PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
    // A radius of zero is allowed and tests a single point; NaN fails the comparison.
    if (!world || !(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return {};
    world->SyncForQuery();
    if (QueryLog* log = world->queryLog())
        log->spheres.push_back({{center.x, center.y, center.z}, radius, layerMask, triggers == Triggers::Collide});

    btSphereShape shape(radius);
    // The probe is never added to the world and carries no collider pointer, so its contact tests
    // are not remembered between calls.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
    std::vector<Collider*> found;
    // The filter runs before the exact shape test, which spares that cost for colliders the caller
    // does not want.
    world->Overlapping(probe, [&](const Collider& c) {
        if (c.isTrigger && triggers == Triggers::Ignore) return false;
        return layerMask == AllLayers || (layerMask & LayerBit(c.layer())) != 0;
    }, found);
    return found;
}

}  // namespace rl
