// EnemyHealth: a soldier's hit points; the spawner sets the total and resets it with InitHP.
#pragma once

#include "health/BaseHealth.h"

namespace rl {

class EnemyHealth : public BaseHealth {
public:
    float totalHealth = 0;

    // Not dead, full health.
    void InitHP();
    float health() const { return health_; }

private:
    float health_ = 0;
};

}  // namespace rl
