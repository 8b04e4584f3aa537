// AutoDestroy: removes its object two seconds after the object's first frame (effects that clean up after themselves).
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class AutoDestroy : public Component {
public:
    static constexpr float kLifetime = 2.0f;

    void Start() override;
};

}  // namespace rl
