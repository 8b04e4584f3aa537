// WeaponEnemy: marks the gun model of an enemy template; its effects need no hiding.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class WeaponEnemy : public Component {
public:
    // Declared for the templates' controls; there is nothing to hide.
    void HideFx() {}
};

}  // namespace rl
