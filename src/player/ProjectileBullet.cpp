/*
 * Registers ProjectileBullet with the same fields and speed rule as Projectile.
 */
#include "player/ProjectileBullet.h"

namespace rl {

RL_REGISTER_COMPONENT(ProjectileBullet) { Projectile::Describe(t); }

}  // namespace rl
