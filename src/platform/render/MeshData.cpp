/*
 * Builds primitive shapes and flat facets as vertices plus 16-bit triangle indices. Build picks a
 * shape and appends quads, swept profiles and discs to one mesh; each helper takes the current
 * vertex count as its base, so pieces can follow one another. The helpers for primitives send
 * their triangles through AddTriangle, which settles the winding from the vertex normals. AddFacet
 * goes the other way and derives the normal from the corner order. Indices are 16-bit, so a mesh
 * must stay within 65536 vertices.
 */
#include "platform/render/MeshData.h"

#include <cmath>

namespace rl {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void MeshData::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
    // Keep the outward winding whatever order the caller gave.
    const MeshVertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    Vec3 n = va.normal + vb.normal + vc.normal;
    // A negative dot product means the edges' cross product points against the summed normals;
    // swapping two corners turns it round. The vertices must therefore be in place, normals
    // included, before their triangle is added.
    if (Dot(Cross(vb.position - va.position, vc.position - va.position), n) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    auto base = static_cast<uint16_t>(vertices.size());
    for (Vec3 p : {a, b, c, d}) vertices.push_back({p, normal});
    AddTriangle(base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2));
    AddTriangle(base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3));
}

void MeshData::AddLathe(const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint16_t>(vertices.size());
    // Each ring repeats its first position at the end, so 20 segments take 21 vertices and the
    // last segment needs no wrap-around index.
    int ring = segments + 1;
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            vertices.push_back({{p.radius * cx, p.y, p.radius * cz}, Vec3{p.nr * cx, p.ny, p.nr * cz}.Normalized()});
        }
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie on ring r, j0 and j1 straight above them on ring r + 1. With base 0
            // and 21 vertices a ring, r = 1 and s = 2 give 23, 24, 44 and 45.
            auto i0 = static_cast<uint16_t>(base + r * ring + s), i1 = static_cast<uint16_t>(i0 + 1);
            auto j0 = static_cast<uint16_t>(i0 + ring), j1 = static_cast<uint16_t>(j0 + 1);
            // At a pole the whole ring falls on one point, so the triangle with two corners there
            // has no area and is left out. A sphere of 12 bands and 20 segments thus has 440
            // triangles instead of 480.
            if (profile[r].radius > 1e-6f) AddTriangle(i0, j0, i1);
            if (profile[r + 1].radius > 1e-6f) AddTriangle(i1, j0, j1);
        }
}

void MeshData::AddDisc(float y, float radius, bool up, int segments) {
    auto centre = static_cast<uint16_t>(vertices.size());
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    vertices.push_back({{0, y, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    // The rim starts one past the centre vertex and, like a lathe ring, repeats its first
    // position: for s = 19 the last corner is centre + 21.
    for (int s = 0; s < segments; ++s)
        AddTriangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s));
}

void MeshData::AddFacet(Vec3 a, Vec3 b, Vec3 c, Vec3 color) {
    Vec3 n = Cross(b - a, c - a);
    if (n.SqrLength() < 1e-14f) return;  // a degenerate facet draws nothing
    n = n.Normalized();
    auto base = static_cast<uint16_t>(vertices.size());
    for (Vec3 p : {a, b, c}) vertices.push_back({p, n, color});
    indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

MeshData MeshData::Build(MeshShape shape) {
    MeshData m;
    const float h = 0.5f;
    switch (shape) {
        case MeshShape::Box:
            m.AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
            m.AddQuad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
            m.AddQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
            m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
            m.AddQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
            m.AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
            break;
        case MeshShape::Plane:
            m.AddQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
            break;
        case MeshShape::Cylinder:
            // The side has only horizontal normals, while the discs bring vertices of their own
            // with vertical normals. Sharing the rim vertices would smooth away the sharp edge.
            m.AddLathe({{h, -h, 1, 0}, {h, h, 1, 0}}, 20);
            m.AddDisc(h, h, true, 20);
            m.AddDisc(-h, h, false, 20);
            break;
        case MeshShape::Sphere: {
            std::vector<ProfilePoint> prof;
            const int rings = 12;
            for (int i = 0; i <= rings; ++i) {
                // The angle climbs from the bottom pole to the top one: i = 0 gives radius 0 at y
                // = -0.5, i = 6 radius 0.5 at y = 0.
                float a = -kPi / 2 + kPi * static_cast<float>(i) / rings;
                prof.push_back({h * std::cos(a), h * std::sin(a), std::cos(a), std::sin(a)});
            }
            m.AddLathe(prof, 20);
            break;
        }
        case MeshShape::Capsule: {
            // Hemispheres of a quarter of the height on a cylinder, radius half the width.
            std::vector<ProfilePoint> prof;
            const int cap = 6;
            const float r = 0.25f, mid = 0.25f;
            for (int i = 0; i <= cap; ++i) {
                float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / cap;
                // The cap is 0.5 wide but only 0.25 high in the unit cube, so it becomes round
                // when the renderer's height is twice its width.
                prof.push_back({2 * r * std::cos(a), -mid + r * std::sin(a), std::cos(a), std::sin(a)});
            }
            // This half begins with a full-width ring at y = 0.25 and the lower one ended with
            // such a ring at y = -0.25. The band the lathe puts between them is the capsule's
            // straight side.
            for (int i = 0; i <= cap; ++i) {
                float a = (kPi / 2) * static_cast<float>(i) / cap;
                prof.push_back({2 * r * std::cos(a), mid + r * std::sin(a), std::cos(a), std::sin(a)});
            }
            m.AddLathe(prof, 20);
            break;
        }
    }
    return m;
}

}  // namespace rl
