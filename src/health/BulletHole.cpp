/*
 * Kills by two routes: one object at a time as it enters the trigger, or all soldiers within a
 * sphere when StartBoom is called. Both test dead first, so a target already killed is not killed
 * again.
 */
#include "health/BulletHole.h"

#include "health/CarHealth.h"
#include "health/EnemyHealth.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

// A soldier is found by the root of the collider that entered, a car by the collider's own object.
bool BulletHole::WantsTriggerEnter(const Collider& other) const { return other.gameObject().CompareTag(triggerTag()); }

void BulletHole::OnTriggerEnter(Collider& other) {
    if (!WantsTriggerEnter(other)) return;
    GameObject& entering = other.gameObject();
    // Held as a Ref because the soldier's death runs other code; the car lookup goes ahead only if
    // the object still exists after it.
    Ref<GameObject> obj(&entering);
    if (auto* soldier = entering.transform().root().gameObject().GetComponent<EnemyHealth>(); soldier && !soldier->dead)
        soldier->ExplosionKill();
    if (!obj) return;
    if (auto* car = obj->GetComponent<CarHealth>(); car && !car->dead) car->Kill();
}

void BulletHole::StartBoom() {
    std::vector<Collider*> found = Physics::OverlapSphere(scene(), transform().position(), kBlastRadius, destroyMask);
    // Also guards the log line below, since front() on an empty vector is undefined.
    if (found.empty()) return;
    LogInfo("BOMB " + found.front()->gameObject().name);
    for (Collider* c : found) {
        // Colliders of one soldier lead to the same root. If three are found, the first kills him
        // and the other two see dead already set.
        EnemyHealth* soldier = c->transform().root().gameObject().GetComponent<EnemyHealth>();
        if (soldier && !soldier->dead) soldier->ExplosionKill();
    }
}

RL_REGISTER_COMPONENT(BulletHole) {
    t.Field("destroyMask", &BulletHole::destroyMask).Field("canAttack", &BulletHole::canAttack).Op("StartBoom", &BulletHole::StartBoom);
}

}  // namespace rl
