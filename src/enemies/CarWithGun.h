// CarWithGun: the armed car — stays where it was placed, reloads and fires bursts at the player, and reports its death like a soldier.
#pragma once

#include "enemies/EnemyBase.h"
#include "platform/resources/FieldCodec.h"

namespace rl {

class CarWithGun : public EnemyBase {
public:
    static constexpr float kAimHeight = 1.65f;  // the aim point above the player's feet
    static constexpr float kFxLifetime = 2.0f;

    TemplateRef carFx;

    void Start() override;
    void Update(float dt) override;

    void Init() override;
    void Dead() override;

private:
    void Reload(float dt);
    void Shoot();
    void WaitShoot(float dt);
    void FaceToTarget();
};

}  // namespace rl
