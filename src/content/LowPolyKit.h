// LowPolyKit: convex flat-shaded pieces (boxes, tapered boxes, prisms, lathes) that the game's models are built from.
#pragma once

#include <utility>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/render/MeshData.h"

namespace rl {

// Every piece is convex, so each facet is turned to face away from the piece's centre: callers
// give corners in any order. Sizes are full extents in metres.
class LowPolyKit {
public:
    explicit LowPolyKit(MeshData& mesh) : mesh_(mesh) {}

    void Box(Vec3 center, Vec3 size, Vec3 color) { Frustum(center, {size.x, size.z}, {size.x, size.z}, size.y, color); }
    // A box tapering along y from `bottom` (x, z extents) to `top`, `height` tall, centred on `center`.
    void Frustum(Vec3 center, std::pair<float, float> bottom, std::pair<float, float> top, float height, Vec3 color);
    // An n-sided prism of `radius` from `a` to `b`; `tipRadius` narrows it towards `b` (a cone at 0).
    void Prism(Vec3 a, Vec3 b, float radius, int sides, Vec3 color, float tipRadius = -1);
    // A solid of revolution about the vertical line through `base`: rings (radius, height above base), bottom to top.
    void Lathe(Vec3 base, const std::vector<std::pair<float, float>>& rings, int sides, Vec3 color);

private:
    void Facet(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Vec3 color);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Vec3 color);
    MeshData& mesh_;
};

}  // namespace rl
