// SphereCollider: a sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center;

    void SetRadius(float r) { radius = r; }
    void SetCenter(const Vec3& c) { center = c; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
    Vec3 ShapeCenter() const override { return center; }
    bool ShapeOutdated() const override { return radius != builtRadius_; }
    bool ShapeChanged() const override { return !(center == placedCenter()) || radius != builtRadius_; }

private:
    float builtRadius_ = -1;
};

}  // namespace rl
