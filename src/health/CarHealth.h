// CarHealth: an enemy car's hit points — shows two stages of damage as it weakens, and on death swaps the body for its wreck and removes the car.
#pragma once

#include "health/BaseHealth.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace rl {

class CarWithGun;
class GameObject;

class CarHealth : public BaseHealth {
public:
    static constexpr float kStage1 = 0.6f;  // shares of totalHealth where the stages begin
    static constexpr float kStage2 = 0.3f;
    static constexpr float kRemoveAfter = 3.0f;

    float totalHealth = 0;
    Ref<GameObject> fxDamage1;
    Ref<GameObject> fxDamage2;
    Ref<GameObject> fxDead;
    Ref<GameObject> carMesh;
    Ref<GameObject> boxCollider;
    Ref<CarWithGun> carController;

    void Start() override;

    void TakeDamage(Vec3 location, Vec3 direction, float damage, Ref<Collider> bodyPart, Ref<GameObject> origin) override;
    void Kill();

    float health() const { return health_; }
    const Vec3& hitPosition() const { return hitPosition_; }

private:
    float health_ = 0;
    Vec3 hitPosition_;
};

}  // namespace rl
