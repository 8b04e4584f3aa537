#include "enemies/EnemyWeapon.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(EnemyWeapon) {
    t.Field("timeReload", &EnemyWeapon::timeReload).Field("shootTimeLenght", &EnemyWeapon::shootTimeLenght);
}

}  // namespace rl
