/*
 * Checks box sizes when they are loaded and turns the box into a Bullet shape at the object's
 * world scale. The scale is baked into the extents, so a new scale needs a new shape.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/math/WorldBounds.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(BoxCollider) {
    Collider::Describe(t);
    t.Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
    t.Rule([](BoxCollider& c, LoadContext& ctx) {
        if (!world::ValidSize(c.size.x) || !world::ValidSize(c.size.y) || !world::ValidSize(c.size.z))
            ctx.Fail("size must be from 0 to 10000 on each axis");
    });
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& s) {
    // Bullet takes half extents; fabs folds a mirrored scale, so size 2 at scale -3 gives 3.
    btVector3 half(std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
    float smallest = std::min({half.x(), half.y(), half.z()});
    // A side of 0.02 has half extent 0.01 and gets margin 0.005.
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

}  // namespace rl
