/*
 * Checks triangle lists and builds Bullet's static triangle shape from them. Loading and SetMesh
 * both go through Valid, while CreateShape filters again because the fields are public. The shape
 * owns its own scaled copy of the triangles, so later edits to the vectors show only after a
 * rebuild.
 */
#include "platform/physics/MeshCollider.h"

#include <string>

#include <btBulletCollisionCommon.h>

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(MeshCollider) {
    Collider::Describe(t);
    t.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
    t.Rule([](MeshCollider& c, LoadContext& ctx) {
        std::string why;
        if (!MeshCollider::Valid(c.vertices, c.indices, &why)) ctx.Fail(why);
    });
}

namespace {
// Bullet's mesh shape refers to its triangles; this keeps them alive exactly as long as the shape.
struct MeshStorage {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: MeshStorage is built before the Bullet shape that reads it and
// destroyed after it.
struct OwnedMeshShape : MeshStorage, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshStorage{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};
}  // namespace

// An empty index list passes, and `why` is written only on failure and may be null.
bool MeshCollider::Valid(const std::vector<Vec3>& verts, const std::vector<int>& idx, std::string* why) {
    if (idx.size() % 3 != 0) {
        if (why) *why = "indices must come in threes (one triangle each), got " + std::to_string(idx.size());
        return false;
    }
    for (size_t i = 0; i < idx.size(); ++i)
        if (idx[i] < 0 || static_cast<size_t>(idx[i]) >= verts.size()) {
            if (why)
                *why = "indices[" + std::to_string(i) + "] = " + std::to_string(idx[i]) + " is not one of the " +
                       std::to_string(verts.size()) + " vertices";
            return false;
        }
    return true;
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
    std::string why;
    // Checked on the arguments before either field is touched, so a throw leaves the old mesh
    // whole.
    if (!Valid(newVertices, newIndices, &why)) throw DataFault(why);
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // The vectors are not among the watched sizes, so without this flag the old shape would stay
    // in use.
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& s) {
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    const size_t n = vertices.size();
    auto at = [&](int i) {
        const Vec3& v = vertices[static_cast<size_t>(i)];
        return btVector3(v.x * s.x, v.y * s.y, v.z * s.z);
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Fields written directly at run time bypass the checks: skip what does not exist.
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n)
            continue;
        // The last argument skips the search for equal vertices, so each triangle stores its own
        // three corners.
        mesh->addTriangle(at(a), at(b), at(c), false);
    }
    // With no triangles there is nothing to build a tree over; on null, Sync takes the collider
    // out of the collision world.
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace rl
