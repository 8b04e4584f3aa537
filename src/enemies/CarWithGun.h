// CarWithGun: the armed car — stays where it was placed, reloads and fires bursts at the player, and reports its death like a soldier.
#pragma once

#include "enemies/EnemyBase.h"
#include "platform/math/Quat.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class CarWithGun : public EnemyBase {
public:
    static constexpr float kAimHeight = 1.65f;  // the aim point above the player's feet
    static constexpr float kFxLifetime = 2.0f;
    static constexpr float kGunLookTurnSpeed = 150.0f;  // degrees per second

    TemplateRef carFx;
    // Optional: the gun as seen, swung round to the player at a gunner's pace while the car lives.
    // The car itself turns at once and its shots leave from its own fire point; this only shows it.
    Ref<Transform> gunLook;

    void Start() override;
    void Update(float dt) override;

    void Init() override;
    void Dead() override;

private:
    void Reload(float dt);
    void Shoot();
    void WaitShoot(float dt);
    void FaceToTarget();
    void TurnGunLook(float dt);

    Quat gunLookRotation_;  // in the world, so the gun lags when the car snaps round
    bool gunLookSet_ = false;
};

}  // namespace rl
