// ShootController: the soldier's hand-held gun — which weapon of the list he carries.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class ShootController : public Component {
public:
    int currentWeaponID = -1;

    // Equips gun `weaponID`; a negative id leaves the soldier without a hand-held gun.
    void Init(int weaponID);
    void SwitchWeapon(int weaponID);
};

}  // namespace rl
