/*
 * Passes the state name and fade time on to the animator unchanged; Player::Play is a caller.
 */
#include "presentation/AnimatorController.h"

#include "platform/anim/Animator.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

void AnimatorController::CrossFade(const std::string& animName, float time) { animator->CrossFade(animName, time); }

RL_REGISTER_COMPONENT(AnimatorController) { t.Field("animator", &AnimatorController::animator); }

}  // namespace rl
