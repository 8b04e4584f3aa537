// JeepCar: the vehicle-mounted gun of a car level — carries the soldier, fires while the finger is held in SHOOTING, and turns towards the camera's heading.
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class GameObject;

class JeepCar : public Component {
public:
    static constexpr double kFireAt = 0.4;       // less twice the frame time
    static constexpr double kRunsAbove = 0.2;    // the countdown only runs above this
    static constexpr float kShotVolume = 5.0f;
    static constexpr float kStandingHeight = 1.9f;  // the soldier's box on the vehicle

    Ref<Transform> playerPos;
    Ref<GameObject> muzzle;
    float aimTurnSmoothing = 0.15f;
    Ref<Transform> gun;
    double shotDecay = 0;  // in double, so that a cadence of whole frames is met exactly
    float originalShotDecay = 0.5f;
    float shotRateFactor = 1;
    TemplateRef bulletObj;
    int shotMask = 0;
    float damage = 0;
    Ref<Transform> firePos;
    std::string shotSound;

    // Puts the soldier at his place on the vehicle; called by the player's set-up.
    void Init();
    void ResetPos() {}
    void StartBoom() {}
    void Hide() {}

    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    void Aim(float dt);
    void ShotDecay(float dt);
    void ShootWeapon();
    void DrawShoot(const Vec3& destination, const Vec3& targetNormal);
};

}  // namespace rl
