/*
 * Registers WeaponEnemy with HideFx, an operation that does nothing.
 */
#include "enemies/WeaponEnemy.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(WeaponEnemy) { t.Op("HideFx", &WeaponEnemy::HideFx); }

}  // namespace rl
