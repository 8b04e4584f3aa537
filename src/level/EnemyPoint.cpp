/*
 * Registers EnemyPoint without fields, so level data cannot preset its claim.
 */
#include "level/EnemyPoint.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(EnemyPoint) {}

}  // namespace rl
