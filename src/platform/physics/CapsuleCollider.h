// CapsuleCollider: an upright capsule (axis y) of `radius` and total `height` (caps included) around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center;

    CapsuleCollider() { WatchShape(&center, {&radius, &height}); }

    void SetRadius(float r) { SetShapeField(radius, r); }
    void SetHeight(float h) { SetShapeField(height, h); }
    void SetCenter(const Vec3& c) { SetShapeField(center, c); }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
};

}  // namespace rl
