// SphereCollider: a sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center;

    SphereCollider() { WatchShape(&center, {&radius}); }

    void SetRadius(float r) { SetShapeField(radius, r); }
    void SetCenter(const Vec3& c) { SetShapeField(center, c); }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
};

}  // namespace rl
