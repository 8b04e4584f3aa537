#include "camera/AimAssist.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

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
// equal angles the collider registered first. The enemy layer's colliders in front of the eye are
// ranked by that rule first, and only then checked against the detection sphere (the same
// touching test a sphere overlap makes), best first, until one touches it: the dear test runs
// for the winner and for the better-placed colliders out of range only. The best is picked by a
// pass over the list rather than by sorting it, since the first pick nearly always touches; one
// that does not is dropped and the pick made again over the rest.
Ref<Transform> AimAssist::GetBestTarget() {
    PhysicsWorld* world = scene().FindSystem<PhysicsWorld>();
    Transform& eye = mainCamera->transform();
    const Vec3 origin = eye.position();
    const Vec3 forward = eye.forward();
    if (!world || !(detectRange >= 0) || !std::isfinite(detectRange) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return {};
    world->SyncForQuery();
    ranked_.clear();
    for (const Collider* c : world->colliders()) {
        if (!c->bulletObject()) continue;
        if (enemyLayer != Physics::AllLayers && (enemyLayer & Physics::LayerBit(c->layer())) == 0) continue;
        const float v = Dot((c->transform().position() - origin).Normalized(), forward);
        // Straight behind (or no direction at all) never wins.
        if (v > -1) ranked_.push_back({v, c});
    }
    const auto better = [](const Ranked& a, const Ranked& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.collider->registration() < b.collider->registration();
    };
    while (!ranked_.empty()) {
        auto best = ranked_.begin();
        for (auto it = best + 1; it != ranked_.end(); ++it)
            if (better(*it, *best)) best = it;
        const Collider& c = *best->collider;
        if (CentreWellInside(c, origin, detectRange) || world->TouchesSphere(c, origin, detectRange))
            return Ref<Transform>(&c.transform());
        *best = ranked_.back();
        ranked_.pop_back();
    }
    return {};
}

// A box, capsule or sphere is centred on its object's placement, so when that centre lies well
// inside the sphere the two overlap and the touching test could only agree. Near the surface
// (the last percent of the radius) the test itself decides.
bool AimAssist::CentreWellInside(const Collider& c, const Vec3& center, float radius) {
    const btCollisionObject* obj = c.bulletObject();
    if (!obj) return false;
    const int type = obj->getCollisionShape()->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    const btVector3 d = obj->getWorldTransform().getOrigin() - btVector3(center.x, center.y, center.z);
    const float inner = 0.99f * radius;
    return d.length2() < inner * inner;
}

RL_REGISTER_COMPONENT(AimAssist) {
    t.Field("mainCamera", &AimAssist::mainCamera)
        .Field("detectRange", &AimAssist::detectRange)
        .Field("enemyLayer", &AimAssist::enemyLayer)
        .Field("shootInterval", &AimAssist::shootInterval);
}

}  // namespace rl
