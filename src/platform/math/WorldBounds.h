// WorldBounds: the range every place, size and scale of the data must keep to, so that the
// collision and navigation libraries only ever see numbers they compute with exactly enough.
//
// Reasoning: an object's world position is within kMaxCoordinate and its world scale within
// kMaxScale, and a shape is at most kMaxSize across (mesh vertices, like positions, within
// kMaxCoordinate), so no world coordinate of any geometry exceeds about 1e5 + 1000 * 1e5 = 1e8.
// Bullet's bounds and distances square such numbers (1e16, far below the float limit of 3e38),
// and the navigation builder checks its grid size against that range before it allocates.
#pragma once

#include <cmath>

#include "platform/math/Vec3.h"

namespace rl::world {

inline constexpr float kMaxCoordinate = 100000.0f;  // |x|, |y|, |z| of positions and other vectors
inline constexpr float kMaxSize = 10000.0f;         // sizes, heights and radii of shapes and agents
inline constexpr float kMaxScale = 1000.0f;         // each scale factor is in (0, kMaxScale]

inline bool InRange(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }
inline bool InRange(const Vec3& v, float limit) { return InRange(v.x, limit) && InRange(v.y, limit) && InRange(v.z, limit); }
inline bool ValidSize(float v) { return std::isfinite(v) && v >= 0 && v <= kMaxSize; }
inline bool ValidScale(float v) { return std::isfinite(v) && v > 0 && v <= kMaxScale; }
inline bool ValidScale(const Vec3& s) { return ValidScale(s.x) && ValidScale(s.y) && ValidScale(s.z); }

}  // namespace rl::world
