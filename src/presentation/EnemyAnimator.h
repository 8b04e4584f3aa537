// EnemyAnimator: hands a soldier enemy's animation requests to the animator of his model.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Animator;

class EnemyAnimator : public Component {
public:
    Ref<Animator> animator;

    // Cross-fades to `animName` over `time` seconds.
    void CrossFade(const std::string& animName, float time);
};

}  // namespace rl
