/*
 * Looks up the names of enemy states and types, and changes an enemy's state, tracing each real
 * change.
 */
#include "enemies/EnemyBase.h"

#include "enemies/EnemyWeapon.h"
#include "flow/TraceEvents.h"
#include "health/EnemyHealth.h"
#include "platform/scene/GameObject.h"

namespace rl {

const char* EnemyStateName(EnemyBase::ENEMY_STATE s) {
    return EnumNames<EnemyBase::ENEMY_STATE>::names[static_cast<size_t>(s)].data();
}

const char* EnemyTypeName(EnemyBase::ENEMY_TYPE t) {
    return EnumNames<EnemyBase::ENEMY_TYPE>::names[static_cast<size_t>(t)].data();
}

void EnemyBase::SetState(ENEMY_STATE s) {
    // Setting the current state again writes no trace event; the timers are untouched either way.
    if (s == currentState) return;
    currentState = s;
    TraceEvent(scene(), "enemy", {{"name", gameObject().name}, {"state", EnemyStateName(s)}});
}

}  // namespace rl
