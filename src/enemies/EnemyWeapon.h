// EnemyWeapon: an enemy's gun — its reload time and how long a burst keeps the enemy shooting.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class EnemyWeapon : public Component {
public:
    float timeReload = 0;
    float shootTimeLenght = 0;
};

}  // namespace rl
