/*
 * Turns boxes with tapered sides, prisms and turned profiles into flat-coloured triangles appended
 * to one mesh. Each shape computes its corners and a reference point within itself, then passes
 * both down through Quad or straight to Facet, the one place that fixes the winding and writes to
 * the mesh.
 */
#include "content/LowPolyKit.h"

#include <cmath>

namespace rl {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void LowPolyKit::Facet(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Vec3 color) {
    Vec3 n = Cross(b - a, c - a);
    // A normal pointing towards `inside` is reversed by swapping two corners, so callers may list
    // them in either direction; `inside` must lie behind the facet's plane.
    if (Dot(n, (a + b + c) * (1.0f / 3.0f) - inside) < 0) std::swap(b, c);
    mesh_.AddFacet(a, b, c, color);
}

// Corners must follow the perimeter, since the split runs along a-c.
void LowPolyKit::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Vec3 color) {
    Facet(a, b, c, inside, color);
    Facet(a, c, d, inside, color);
}

void LowPolyKit::Frustum(Vec3 center, std::pair<float, float> bottom, std::pair<float, float> top, float height, Vec3 color) {
    float h = height * 0.5f;
    auto corner = [&](int i, bool up) {
        auto [w, d] = up ? top : bottom;
        // Indices 0 to 3 walk around the rectangle, which gives Quad its perimeter order.
        float sx = (i == 1 || i == 2) ? 0.5f : -0.5f, sz = (i >= 2) ? 0.5f : -0.5f;
        return center + Vec3{sx * w, up ? h : -h, sz * d};
    };
    Vec3 lo[4], hi[4];
    for (int i = 0; i < 4; ++i) lo[i] = corner(i, false), hi[i] = corner(i, true);
    Quad(lo[0], lo[1], lo[2], lo[3], center, color);
    Quad(hi[0], hi[1], hi[2], hi[3], center, color);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        Quad(lo[i], lo[j], hi[j], hi[i], center, color);
    }
}

void LowPolyKit::Prism(Vec3 a, Vec3 b, float radius, int sides, Vec3 color, float tipRadius) {
    if (tipRadius < 0) tipRadius = radius;
    Vec3 axis = (b - a).Normalized();
    // A helper nearly parallel to the axis would make the cross product vanish, so axes close to y
    // use x instead.
    Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Cross(axis, helper).Normalized(), v = Cross(axis, u);
    Vec3 inside = (a + b) * 0.5f;
    std::vector<Vec3> ra, rb;
    for (int s = 0; s < sides; ++s) {
        // The half step puts flats, not corners, across u when there are four sides; `radius`
        // reaches the corners.
        float t = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(sides);
        Vec3 dir = u * std::cos(t) + v * std::sin(t);
        ra.push_back(a + dir * radius);
        rb.push_back(b + dir * tipRadius);
    }
    for (int s = 0; s < sides; ++s) {
        int n = (s + 1) % sides;
        // A zero tip collapses the far ring to b, leaving one triangle per side and no cap there.
        if (tipRadius > 1e-5f)
            Quad(ra[s], ra[n], rb[n], rb[s], inside, color);
        else
            Facet(ra[s], ra[n], b, inside, color);
        Facet(a, ra[s], ra[n], inside, color);
        if (tipRadius > 1e-5f) Facet(b, rb[s], rb[n], inside, color);
    }
}

// Rings are (radius, height above base) pairs, and the list must not be empty.
void LowPolyKit::Lathe(Vec3 base, const std::vector<std::pair<float, float>>& rings, int sides, Vec3 color) {
    float lo = rings.front().second, hi = rings.back().second;
    Vec3 inside = base + Vec3{0, (lo + hi) * 0.5f, 0};
    auto at = [&](size_t r, int s) {
        // The modulo brings s + 1 back to 0 at the seam, so the last side meets the first exactly.
        float t = 2 * kPi * (static_cast<float>(s % sides) + 0.5f) / static_cast<float>(sides);
        return base + Vec3{rings[r].first * std::sin(t), rings[r].second, rings[r].first * std::cos(t)};
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < sides; ++s) {
            // A ring of radius 0 is a single point, so the triangle with two corners on it is
            // skipped.
            if (rings[r].first > 1e-5f) Facet(at(r, s), at(r, s + 1), at(r + 1, s), inside, color);
            if (rings[r + 1].first > 1e-5f) Facet(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s), inside, color);
        }
    // Caps where the end rings are open.
    for (size_t r : {size_t{0}, rings.size() - 1}) {
        if (rings[r].first <= 1e-5f) continue;
        Vec3 c = base + Vec3{0, rings[r].second, 0};
        for (int s = 0; s < sides; ++s) Facet(c, at(r, s), at(r, s + 1), inside, color);
    }
}

}  // namespace rl
