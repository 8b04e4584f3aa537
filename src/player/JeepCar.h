// JeepCar: the vehicle-mounted gun of a car level.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class JeepCar : public Component {
public:
    // Takes the soldier onto the vehicle gun.
    void Init();
};

}  // namespace rl
