#include "camera/AimAssist.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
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

// The smallest angle to the line of sight wins; distance plays no part within the sphere.
Ref<Transform> AimAssist::GetBestTarget() {
    Transform& eye = mainCamera->transform();
    Vec3 origin = eye.position();
    Vec3 forward = eye.forward();
    Ref<Transform> best;
    float bestValue = -1;
    for (Collider* c : Physics::OverlapSphere(scene(), origin, detectRange, enemyLayer)) {
        Transform& t = c->transform();
        Vec3 d = (t.position() - origin).Normalized();
        float v = Dot(d, forward);
        if (v > bestValue) {
            best = &t;
            bestValue = v;
        }
    }
    return best;
}

RL_REGISTER_COMPONENT(AimAssist) {
    t.Field("mainCamera", &AimAssist::mainCamera)
        .Field("detectRange", &AimAssist::detectRange)
        .Field("enemyLayer", &AimAssist::enemyLayer)
        .Field("shootInterval", &AimAssist::shootInterval);
}

}  // namespace rl
