#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

Collider::Collider() = default;

Collider::~Collider() {
    // OnDisable normally took it out already; this covers a world torn down in an odd order.
    if (world_) world_->Remove(*this);
}

int Collider::layer() const { return gameObject().layer; }

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace rl
