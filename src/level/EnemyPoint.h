// EnemyPoint: marks a patrol point of a wave and whether an enemy has claimed it.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class EnemyPoint : public Component {
public:
    bool isTargeted = false;  // false when the point is created
};

}  // namespace rl
