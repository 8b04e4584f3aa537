/*
 * Passes cross-fade requests on unchanged to the referenced animator, and registers that reference
 * as a field.
 */
#include "presentation/EnemyAnimator.h"

#include "platform/anim/Animator.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

void EnemyAnimator::CrossFade(const std::string& animName, float time) { animator->CrossFade(animName, time); }

RL_REGISTER_COMPONENT(EnemyAnimator) { t.Field("animator", &EnemyAnimator::animator); }

}  // namespace rl
