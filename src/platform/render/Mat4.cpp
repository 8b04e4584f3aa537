/*
 * Builds matrices that place, project or flatten points, and applies them. Vectors are columns:
 * translation sits in column 3, and in A * B the right-hand B acts first. Most builders write only
 * some entries and rely on a new Mat4 being the identity; Perspective clears it first. View and
 * Perspective agree that points ahead have positive z.
 */
#include "platform/render/Mat4.h"

#include <cmath>

namespace rl {

Mat4 Mat4::Translation(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Rotation(const Quat& q) {
    Mat4 r;
    // The rotated axes are the columns of the matrix.
    Vec3 cx = q * Vec3{1, 0, 0}, cy = q * Vec3{0, 1, 0}, cz = q * Vec3{0, 0, 1};
    r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
    r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
    r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
    return r;
}

Mat4 Mat4::Scaling(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = Rotation(q);
    // Scaling whole columns equals Translation * Rotation * Scaling: a point is scaled, then
    // turned, then moved.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
    r.m.fill(0);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Depth runs from -1 at n to 1 at f once divided by w, which is z. For n = 1 and f = 3 the
    // entries are 2 and -3, so z = 3 gives (6 - 3) / 3 = 1. Equal n and f would divide by zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::Ortho2D(float w, float h) {
    Mat4 r;
    // Maps (0, 0) to (-1, -1) and (w, h) to (1, 1); for w = 800, x = 400 lands on 0.
    r.at(0, 0) = 2.0f / w;
    r.at(1, 1) = 2.0f / h;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 Mat4::View(const Vec3& position, const Quat& rotation) {
    Quat inv = rotation.Inverse();
    Mat4 r = Rotation(inv);
    // The inverse of the camera's placement: the position is negated and turned too, so the camera
    // itself lands on the origin.
    Vec3 t = inv * (-position);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::PlanarShadow(const Vec3& dir, float h) {
    // p' = p - dir * (p.y - h) / dir.y
    Mat4 r;
    // Light close to horizontal would stretch the shadow without bound, so the slope is held at
    // 0.05 or steeper with its sign kept.
    float dy = std::fabs(dir.y) < 0.05f ? (dir.y < 0 ? -0.05f : 0.05f) : dir.y;
    float kx = dir.x / dy, kz = dir.z / dy;
    r.at(0, 1) = -kx;
    r.at(0, 3) = kx * h;
    r.at(1, 1) = 0.0f;
    r.at(1, 3) = h;
    r.at(2, 1) = -kz;
    r.at(2, 3) = kz * h;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Affine matrices give w = 1 and skip the divide; a w near zero returns the undivided values.
    if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vec3 Mat4::TransformDirection(const Vec3& d) const {
    // Translation is left out, but scale still changes the length.
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

}  // namespace rl
