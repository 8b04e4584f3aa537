// BoxCollider: an oriented box, `size` across, around `center` in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    Vec3 center;

    // Run-time changes (a crouching player's box) take effect at the next query or frame.
    void SetSize(const Vec3& s) { size = s; }
    void SetCenter(const Vec3& c) { center = c; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
    Vec3 ShapeCenter() const override { return center; }
    bool ShapeOutdated() const override { return !(size == builtSize_); }
    bool ShapeChanged() const override { return !(center == placedCenter()) || !(size == builtSize_); }

private:
    Vec3 builtSize_;
};

}  // namespace rl
