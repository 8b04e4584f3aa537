/*
 * Resolves one shot immediately with two raycasts, then reports it to the target, the trace and
 * the hit marker. Either ray finding nothing, or finding the shooter first, makes the shot a miss.
 */
#include "player/HitScan.h"

#include <any>

#include "flow/TraceEvents.h"
#include "health/BaseHealth.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "ui/HitMarker.h"

namespace rl {

namespace {
constexpr float kRayLength = 500.0f;
}  // namespace

HitScanResult FireHitScan(Scene& scene, const Transform& eye, const Vec3& muzzle, const GameObject* shooter,
                          float damage, int mask) {
    HitScanResult r;
    RaycastHit aim;
    if (Physics::Raycast(scene, eye.position(), eye.forward().Normalized(), kRayLength, aim, mask) &&
        &aim.collider->gameObject() != shooter) {
        Vec3 dir = (aim.point - muzzle).Normalized();
        // This ray runs its full length rather than stopping at the aimed point, and may strike
        // something nearer that blocks the muzzle but not the eye.
        if (Physics::Raycast(scene, muzzle, dir, kRayLength, r.hit, mask) && &r.hit.collider->gameObject() != shooter) {
            r.struck = true;
            GameObject& target = r.hit.collider->gameObject();
            LogInfo("Shooting");
            TraceEvent(scene, "shot", {{"hit", target.name}});
            DamageInfo info(r.hit.point, dir, damage, r.hit.collider, nullptr);
            BaseHealth* health = target.GetComponentInParent<BaseHealth>();
            // Read before the message, whose handlers may kill the target; reading it again
            // afterwards tells a kill from a hit, and targets already dead get no marker.
            const bool alive = health && !health->dead;
            target.SendMessageUpwards(BaseHealth::kHitMessage, std::any(info));
            if (alive) HitMarker::Note(scene, health->dead);
            return r;
        }
    }
    TraceEvent(scene, "shot", {{"hit", nullptr}});
    return r;
}

}  // namespace rl
