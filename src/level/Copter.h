// Copter: the helicopter that carries soldiers of a wave in, lowers them and flies away.
#pragma once

#include <vector>

#include "enemies/EnemyBase.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Copter : public Component {
public:
    std::vector<Ref<EnemyBase>> enemiesList;  // soldiers riding, in the order they were attached
    // Flies in and drops the riders.
    void ActiveCop();
};

}  // namespace rl
