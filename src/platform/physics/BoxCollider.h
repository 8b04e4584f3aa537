// BoxCollider: an oriented box, `size` across, around `center` in the object's local space.
#pragma once

#include "platform/physics/Collider.h"

namespace rl {

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();
    Vec3 center;

    BoxCollider() { WatchShape(&center, {&size.x, &size.y, &size.z}); }

    // Run-time changes (a crouching player's box) take effect at the next query.
    void SetSize(const Vec3& s) { SetShapeField(size, s); }
    void SetCenter(const Vec3& c) { SetShapeField(center, c); }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
};

}  // namespace rl
