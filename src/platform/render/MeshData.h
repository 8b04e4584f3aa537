// MeshData: the unit primitive shapes on the CPU (positions, normals, triangle indices).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"

namespace rl {

enum class MeshShape { Box, Plane, Cylinder, Sphere, Capsule };
inline constexpr int kMeshShapeCount = 5;

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::string_view, 5> names{"Box", "Plane", "Cylinder", "Sphere", "Capsule"};
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 color{1, 1, 1};  // multiplied into the instance colour; white for the primitive shapes
};

class MeshData {
public:
    // Every shape fits the unit cube centred on the origin (a plane lies in y = 0, facing +y),
    // so a renderer's `size` scales it to its extent. Triangles wind so that the cross product
    // of their edges (b - a) x (c - a) points out of the surface.
    static MeshData Build(MeshShape shape);

    // A flat-shaded facet of one colour: its own three vertices with the facet's normal
    // (b - a) x (c - a), which is the side it shows.
    void AddFacet(Vec3 a, Vec3 b, Vec3 c, Vec3 color);
    size_t triangleCount() const { return indices.size() / 3; }

    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

private:
    struct ProfilePoint {
        float radius, y;  // distance from the y axis and height
        float nr, ny;     // outward normal in the (radius, y) plane
    };
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
    // Sweeps a profile (bottom to top) around the y axis.
    void AddLathe(const std::vector<ProfilePoint>& profile, int segments);
    void AddDisc(float y, float radius, bool up, int segments);
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
};

}  // namespace rl
