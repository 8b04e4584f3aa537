// ProjectileBullet: a tracer type of its own with the behaviour of Projectile, so that bullet
// templates can carry either.
#pragma once

#include "player/Projectile.h"

namespace rl {

class ProjectileBullet : public Projectile {};

}  // namespace rl
