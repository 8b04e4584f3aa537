/*
 * Enabling registers a collider with the scene's PhysicsWorld and disabling removes it, while
 * shape edits only list it there, leaving the rebuild to a later sync.
 */
#include "platform/physics/Collider.h"

#include <cassert>

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

Collider::Collider() = default;

void Collider::WatchShape(const Vec3* center, std::initializer_list<const float*> sizes) {
    assert(sizes.size() <= kMaxSizes);
    center_ = center;
    sizeCount_ = 0;
    for (const float* s : sizes) sizes_[sizeCount_++] = s;
}

std::unique_ptr<btCollisionShape> Collider::BuildShape(const Vec3& worldScale) {
    // Recorded even if CreateShape returns null, so ShapeOutdated does not ask for the same
    // rebuild at every sync.
    for (int i = 0; i < sizeCount_; ++i) builtSizes_[i] = *sizes_[i];
    return CreateShape(worldScale);
}

Collider::~Collider() {
    // OnDisable normally took it out already; this covers a world torn down in an odd order.
    if (world_) world_->Remove(*this);
}

void Collider::NoteShapeChanged() {
    // Outside a world no listing is needed, as Add marks the shape dirty and syncs it.
    if (world_) world_->List(*this);
}

void Collider::MarkShapeChanged() {
    // Without this flag the query sync would skip a static collider, listed or not.
    shapeDirty_ = true;
    NoteShapeChanged();
}

int Collider::layer() const { return gameObject().layer; }

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace rl
