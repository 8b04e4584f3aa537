// The hit-scan shot of the player's guns: the aim line along the camera finds the aimed point, a
// ray from the muzzle to that point finds what the bullet strikes, and the struck object and its
// ancestors get "HitCallback". Writes the `shot` trace line and, on a strike, "Shooting".
#pragma once

#include "platform/math/Vec3.h"
#include "platform/physics/Physics.h"

namespace rl {

class GameObject;
class Scene;
class Transform;

struct HitScanResult {
    bool struck = false;
    RaycastHit hit;
};

// `shooter`'s own colliders are never struck; `mask` selects what the rays may hit.
HitScanResult FireHitScan(Scene& scene, const Transform& eye, const Vec3& muzzle, const GameObject* shooter,
                          float damage, int mask);

}  // namespace rl
