// CapsuleCollider: an upright capsule (axis y) of `radius` and total `height` (caps included) around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center;

    void SetRadius(float r) { radius = r; }
    void SetHeight(float h) { height = h; }
    void SetCenter(const Vec3& c) { center = c; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
    Vec3 ShapeCenter() const override { return center; }
    bool ShapeOutdated() const override { return radius != builtRadius_ || height != builtHeight_; }
    bool ShapeChanged() const override {
        return !(center == placedCenter()) || radius != builtRadius_ || height != builtHeight_;
    }

private:
    float builtRadius_ = -1;
    float builtHeight_ = -1;
};

}  // namespace rl
