#include "health/EnemyHealth.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

void EnemyHealth::InitHP() {
    dead = false;
    health_ = totalHealth;
}

RL_REGISTER_COMPONENT(EnemyHealth) { t.Field("totalHealth", &EnemyHealth::totalHealth); }

}  // namespace rl
