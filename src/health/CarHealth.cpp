#include "health/CarHealth.h"

#include "enemies/CarWithGun.h"
#include "flow/TraceEvents.h"
#include "platform/physics/Collider.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

void CarHealth::Start() { health_ = totalHealth; }

// The stages are only passed downwards; one big hit may skip a stage, which then never shows.
void CarHealth::TakeDamage(Vec3 location, Vec3, float damage, Ref<Collider>, Ref<GameObject>) {
    if (dead) return;
    hitPosition_ = location;
    health_ -= damage;
    TraceEvent(scene(), "hit", {{"target", gameObject().name}, {"damage", damage}, {"health", health_}});
    float total = totalHealth;
    if (health_ > kStage2 * total && health_ <= kStage1 * total) {
        fxDamage1->SetActive(true);
    } else if (health_ > 0 && health_ <= kStage2 * total) {
        fxDamage1->SetActive(false);
        fxDamage2->SetActive(true);
    } else if (health_ <= 0) {
        Kill();
    }
}

void CarHealth::Kill() {
    dead = true;
    carController->Dead();
    fxDamage1->SetActive(false);
    fxDamage2->SetActive(false);
    fxDead->SetActive(true);
    carMesh->SetActive(false);
    // Later shots pass through the wreck.
    if (auto* collider = boxCollider->GetComponent<Collider>()) collider->SetEnabled(false);
    scene().Destroy(&transform().root().gameObject(), kRemoveAfter);
}

RL_REGISTER_COMPONENT(CarHealth) {
    t.Field("totalHealth", &CarHealth::totalHealth)
        .Field("fxDamage1", &CarHealth::fxDamage1)
        .Field("fxDamage2", &CarHealth::fxDamage2)
        .Field("fxDead", &CarHealth::fxDead)
        .Field("carMesh", &CarHealth::carMesh)
        .Field("boxCollider", &CarHealth::boxCollider)
        .Field("carController", &CarHealth::carController)
        .Op("Kill", &CarHealth::Kill);
    t.Rule([](CarHealth& h, LoadContext& ctx) {
        // A car with no hit points would die at its first hit, with no stage shown.
        if (!(h.totalHealth > 0)) {
            ctx.field = "totalHealth";
            ctx.Fail("must be above 0");
        }
    });
}

}  // namespace rl
