// MeshCollider: static level geometry given as triangles (`vertices`, and `indices` three per triangle).
#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace rl {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // local space
    std::vector<int> indices;    // three per triangle

    // Replaces the geometry; a bad index is a data fault and leaves the mesh as it was.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
    // Whether the index list forms whole triangles of existing vertices; names the fault in `why`.
    static bool Valid(const std::vector<Vec3>& vertices, const std::vector<int>& indices, std::string* why = nullptr);

protected:
    bool IsStaticShape() const override { return true; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& worldScale) override;
};

}  // namespace rl
