// GunRot: marks the turning part of an enemy's gun; the gun turns with its owner, so it adds no motion.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class GunRot : public Component {};

}  // namespace rl
