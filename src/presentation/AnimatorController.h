// AnimatorController: hands the player soldier's animation requests to his animator.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Animator;

class AnimatorController : public Component {
public:
    Ref<Animator> animator;

    void CrossFade(const std::string& animName, float time);
    void PlayAnimation(const std::string& /*animName*/, float /*animationSpeed*/) {}
    std::string GetAnimName(const std::string& /*str*/) { return ""; }
};

}  // namespace rl
