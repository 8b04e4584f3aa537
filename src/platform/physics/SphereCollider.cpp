/*
 * Registers a sphere collider's fields, refuses to load a radius that fails the size check, and
 * builds the Bullet shape from radius and scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/math/WorldBounds.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(SphereCollider) {
    Collider::Describe(t);
    t.Field("radius", &SphereCollider::radius).Field("center", &SphereCollider::center);
    t.Rule([](SphereCollider& c, LoadContext& ctx) {
        if (!world::ValidSize(c.radius)) ctx.Fail("radius must be from 0 to 10000");
    });
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& s) {
    // A btSphereShape has a single radius, so scale (1, -3, 2) gives k = 3, and radius 0.5 becomes
    // 1.5.
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return std::make_unique<btSphereShape>(std::fabs(radius) * k);
}

}  // namespace rl
