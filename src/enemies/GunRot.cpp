/*
 * Registers GunRot as a component without fields or operations.
 */
#include "enemies/GunRot.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(GunRot) {}

}  // namespace rl
