#include "player/ShootController.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

void ShootController::Init(int weaponID) {
    if (weaponID < 0) return;
    currentWeaponID = weaponID;
}

void ShootController::SwitchWeapon(int weaponID) { currentWeaponID = weaponID; }

RL_REGISTER_COMPONENT(ShootController) { t.Op("SwitchWeapon", &ShootController::SwitchWeapon); }

}  // namespace rl
