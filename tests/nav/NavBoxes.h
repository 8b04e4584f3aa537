// NavBoxes: a navigation geometry box in one call, for tests that build meshes from hand-made geometry.
#pragma once

#include "platform/nav/NavMeshBuilder.h"

namespace rl {

inline NavGeometry::Box NavBox(const Vec3& center, const Vec3& half, bool walkable = true) {
    NavGeometry::Box b;
    b.center = center;
    b.halfExtents = half;
    b.walkable = walkable;
    return b;
}

}  // namespace rl
