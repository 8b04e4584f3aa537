// WeaponPlayer: one gun of the player's soldier — its sound, placement in the hand, muzzle
// effect, rate of fire, tracer, damage and icon.
#pragma once

#include <string>

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;

class WeaponPlayer : public Component {
public:
    int weaponID = 0;
    Vec3 rightHandPosition;
    Vec3 relativeRotation;
    Ref<GameObject> muzzeFx;
    float shootRate = 1;
    TemplateRef bulletObj;
    float damage = 0;
    std::string weaponIcon;

    // Starts the particle effects of the muzzle-effect object and of everything beneath it.
    void PlayMuzzleFx();
};

}  // namespace rl
