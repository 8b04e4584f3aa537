// Mat4: a column-major 4x4 matrix for the renderer (model, view and projection transforms).
#pragma once

#include <array>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rl {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(const Vec3& t);
    static Mat4 Rotation(const Quat& q);
    static Mat4 Scaling(const Vec3& s);
    // Translation * Rotation * Scaling.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    // Perspective projection for a view space that looks along +z with +x right and +y up:
    // depth runs from near (-1) to far (+1) in normalised device coordinates.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Pixel-space projection: (0,0) bottom-left to (width,height) top-right.
    static Mat4 Ortho2D(float width, float height);
    // The view matrix of a camera at `position` turned by `rotation` (inverse of its rigid transform).
    static Mat4 View(const Vec3& position, const Quat& rotation);
    // Flattens points onto the horizontal plane y = `height` along the light direction `dir`.
    static Mat4 PlanarShadow(const Vec3& dir, float height);

    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(const Vec3& p) const;  // with the perspective divide
    Vec3 TransformDirection(const Vec3& d) const;
};

}  // namespace rl
