#include "camera/AimAssist.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"

namespace rl {

Ref<AimAssist> AimAssist::Instance;

void AimAssist::Start() { Instance = this; }

void AimAssist::Update(float dt) {
    shootTimer_ -= dt;
    currentTarget_ = GetBestTarget();
    if (currentTarget_ && FrameTime::CountdownReached(shootTimer_, 0, 1)) shootTimer_ = shootInterval;
}

// The smallest angle to the line of sight wins; distance plays no part within the sphere, and of
// equal angles the collider registered first. The angle is tested first over the enemy layer's
// colliders, so only a collider that would win is checked against the detection sphere (the same
// touching test a sphere overlap makes) instead of every collider within range.
Ref<Transform> AimAssist::GetBestTarget() {
    PhysicsWorld* world = scene().FindSystem<PhysicsWorld>();
    Transform& eye = mainCamera->transform();
    const Vec3 origin = eye.position();
    const Vec3 forward = eye.forward();
    if (!world || !(detectRange >= 0) || !std::isfinite(detectRange) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return {};
    world->SyncForQuery();
    const Collider* best = nullptr;
    float bestValue = -1;
    for (const Collider* c : world->colliders()) {
        if (!c->bulletObject()) continue;
        if (enemyLayer != Physics::AllLayers && (enemyLayer & Physics::LayerBit(c->layer())) == 0) continue;
        const float v = Dot((c->transform().position() - origin).Normalized(), forward);
        const bool wins = v > bestValue || (best && v == bestValue && c->registration() < best->registration());
        if (!wins || !world->TouchesSphere(*c, origin, detectRange)) continue;
        best = c;
        bestValue = v;
    }
    return best ? Ref<Transform>(&best->transform()) : Ref<Transform>();
}

RL_REGISTER_COMPONENT(AimAssist) {
    t.Field("mainCamera", &AimAssist::mainCamera)
        .Field("detectRange", &AimAssist::detectRange)
        .Field("enemyLayer", &AimAssist::enemyLayer)
        .Field("shootInterval", &AimAssist::shootInterval);
}

}  // namespace rl
