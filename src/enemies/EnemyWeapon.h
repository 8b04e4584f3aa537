// EnemyWeapon: an enemy's gun — fires bursts of visible projectiles at a point and carries the
// reload and shooting times that pace its owner.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

namespace rl {

class ParticleEmitter;

class EnemyWeapon : public Component {
public:
    float timeReload = 0;
    float shootTimeLenght = 0;
    TemplateRef bulletTemplate;
    int totalBulletsInRay = 0;
    float bulletFireRate = 0;
    Ref<Transform> gunFirePos;
    std::vector<Ref<ParticleEmitter>> gunMuzzle;
    // Heard from the muzzle at every projectile of a burst, fainter with distance.
    std::string shotSound = "sounds/enemy_shot";

    // Starts one burst at `target`. A burst already under way goes on, now aiming there too.
    void FireBullet(Vec3 target);

    const Vec3& currentTarget() const { return currentTarget_; }

private:
    // One burst: a projectile at once, then one every bulletFireRate seconds.
    Routine Fire();
    void PlayMuzzleEffect();

    Vec3 currentTarget_;
};

}  // namespace rl
