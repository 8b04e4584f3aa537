#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(BoxCollider) {
    Collider::Describe(t);
    t.Field("size", &BoxCollider::size).Field("center", &BoxCollider::center);
    t.Rule([](BoxCollider& c, LoadContext& ctx) {
        if (c.size.x < 0 || c.size.y < 0 || c.size.z < 0) ctx.Fail("size must not be negative");
    });
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& s) {
    builtSize_ = size;
    btVector3 half(std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
    float smallest = std::min({half.x(), half.y(), half.z()});
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

}  // namespace rl
