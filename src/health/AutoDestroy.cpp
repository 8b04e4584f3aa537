/*
 * Schedules its own object's removal once, in Start, so no per-frame countdown is needed.
 */
#include "health/AutoDestroy.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

void AutoDestroy::Start() { scene().Destroy(&gameObject(), kLifetime); }

RL_REGISTER_COMPONENT(AutoDestroy) {}

}  // namespace rl
