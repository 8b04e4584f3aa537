// EnemyHealth: a soldier's hit points — shows his hit-point bar when hurt, flashes his body on
// every hit, and on death tells his controller and removes him 3 seconds later.
#pragma once

#include <cstdint>
#include <limits>

#include "health/BaseHealth.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class Component;
class EnemyController;
class GameObject;
class Image;
class Material;

class EnemyHealth : public BaseHealth {
public:
    static constexpr double kFlashSeconds = 0.05;
    static constexpr double kDieEffectSeconds = 2;
    static constexpr float kRemoveAfter = 3;

    // The body renderer (a MeshRenderer or SkinnedParts) whose material flashes when hit.
    Ref<Component> targetRenderer;
    float totalHealth = 0;
    Ref<EnemyController> enemyController;
    Ref<GameObject> enemyHealthBar;
    Ref<GameObject> enemyReloadBar;
    Ref<Image> lifeBar;
    Ref<GameObject> dieEffect;

    void Start() override;
    void Update(float dt) override;

    // Not dead, full health.
    void InitHP();
    void TakeDamage(Vec3 location, Vec3 direction, float damage, Ref<Collider> bodyPart, Ref<GameObject> origin) override;
    void Kill();
    // The instant kill of an explosion: no flash, no death effect.
    void ExplosionKill();
    // Lights the body's emission for a moment.
    Routine FlashEmission();
    // Shows the death effect for two seconds.
    Routine DieEffect();

    float health() const { return health_; }
    const Vec3& hitPosition() const { return hitPosition_; }
    // The material that flashes: the renderer's own, or nullptr while there is none.
    Material* mat() const;

private:
    Ref<Component> matOwner_;
    Material* mat_ = nullptr;
    float health_ = 0;
    Vec3 hitPosition_;
    // The heading the bar was last turned to and its placement's change stamp just after.
    float barHeading_ = std::numeric_limits<float>::quiet_NaN();
    uint64_t barStamp_ = 0;
};

}  // namespace rl
