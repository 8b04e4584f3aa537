/*
 * Checks capsule measures when they are loaded and builds the upright Bullet capsule at the
 * object's world scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/math/WorldBounds.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(CapsuleCollider) {
    Collider::Describe(t);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("center", &CapsuleCollider::center);
    t.Rule([](CapsuleCollider& c, LoadContext& ctx) {
        if (!world::ValidSize(c.radius)) ctx.Fail("radius must be from 0 to 10000");
        if (!world::ValidSize(c.height)) ctx.Fail("height must be from 0 to 10000");
    });
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& s) {
    // The section must stay round, so the larger of the x and z scales wins.
    float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    float total = std::fabs(height * s.y);
    // A capsule shorter than its diameter is a sphere.
    float cylinder = std::max(0.0f, total - 2.0f * r);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 at scale 1 give 1.
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace rl
