#include "health/EnemyHealth.h"

#include <cstring>
#include <limits>

#include "enemies/EnemyController.h"
#include "flow/TraceEvents.h"
#include "level/Battle.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedParts.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

namespace rl {

namespace {
Material* MaterialOf(Component* renderer) {
    if (auto* m = dynamic_cast<MeshRenderer*>(renderer)) return &m->material();
    if (auto* s = dynamic_cast<SkinnedParts*>(renderer)) return &s->material();
    return nullptr;
}

// Every soldier's bar takes the same turn for a heading, so it is worked out once per heading
// rather than once per soldier.
const Quat& HeadingTurn(float heading) {
    static float last = std::numeric_limits<float>::quiet_NaN();
    static Quat turn;
    // Bit for bit: a turn made from -0 may differ in the sign of a zero from one made from 0.
    // (memcmp rather than std::bit_cast, which the web build's library lacks.)
    if (std::memcmp(&heading, &last, sizeof heading) != 0) {
        turn = Quat::Euler(0, heading, 0);
        last = heading;
    }
    return turn;
}
}  // namespace

void EnemyHealth::Start() {
    // Each renderer owns its material, so one soldier's flash never lights another.
    mat_ = MaterialOf(targetRenderer.Get());
    matOwner_ = mat_ ? targetRenderer : Ref<Component>{};
}

Material* EnemyHealth::mat() const { return matOwner_ ? mat_ : nullptr; }

void EnemyHealth::Update(float) {
    // The bar faces along the camera's heading, shown or not.
    GameObject* barObject = enemyHealthBar.Get();
    if (!barObject) return;
    Battle* battle = Battle::Find(scene());
    const float heading = battle ? battle->CameraHeading() : 0.0f;
    Transform& bar = barObject->transform();
    // Turned again only when the heading or the bar's placement (the soldier's too) has changed:
    // otherwise it would be given the very rotation it has.
    if (heading == barHeading_ && bar.LatestChange() == barStamp_) return;
    bar.SetRotation(HeadingTurn(heading));
    barHeading_ = heading;
    barStamp_ = bar.LatestChange();
}

void EnemyHealth::InitHP() {
    dead = false;
    health_ = totalHealth;
}

void EnemyHealth::TakeDamage(Vec3 location, Vec3, float damage, Ref<Collider>, Ref<GameObject>) {
    if (dead) return;
    enemyHealthBar->SetActive(true);
    enemyReloadBar->SetActive(false);
    hitPosition_ = location;
    health_ -= damage;
    enemyController->isGetDamage = true;
    lifeBar->fillAmount = health_ / totalHealth;
    TraceEvent(scene(), "hit", {{"target", gameObject().name}, {"damage", damage}, {"health", health_}});
    StartCoroutine(FlashEmission());
    if (health_ <= 0) {
        Kill();
        StartCoroutine(DieEffect());
    }
}

void EnemyHealth::Kill() {
    dead = true;
    enemyHealthBar->SetActive(false);
    enemyReloadBar->SetActive(false);
    enemyController->Dead();
    scene().Destroy(&gameObject(), kRemoveAfter);
}

void EnemyHealth::ExplosionKill() {
    if (dead) return;
    health_ = 0;
    Kill();
}

Routine EnemyHealth::FlashEmission() {
    if (Material* m = mat()) m->EnableKeyword("_EMISSION");
    co_await WaitSeconds(kFlashSeconds);
    if (Material* m = mat()) m->DisableKeyword("_EMISSION");
}

Routine EnemyHealth::DieEffect() {
    dieEffect->SetActive(true);
    co_await WaitSeconds(kDieEffectSeconds);
    dieEffect->SetActive(false);
}

RL_REGISTER_COMPONENT(EnemyHealth) {
    t.Field("targetRenderer", &EnemyHealth::targetRenderer)
        .Field("totalHealth", &EnemyHealth::totalHealth)
        .Field("enemyController", &EnemyHealth::enemyController)
        .Field("enemyHealthBar", &EnemyHealth::enemyHealthBar)
        .Field("enemyReloadBar", &EnemyHealth::enemyReloadBar)
        .Field("lifeBar", &EnemyHealth::lifeBar)
        .Field("dieEffect", &EnemyHealth::dieEffect)
        .Op("InitHP", &EnemyHealth::InitHP)
        .Op("Kill", &EnemyHealth::Kill)
        .Op("ExplosionKill", &EnemyHealth::ExplosionKill);
    t.Rule([](EnemyHealth& h, LoadContext& ctx) {
        if (h.targetRenderer && !MaterialOf(h.targetRenderer.Get())) {
            ctx.field = "targetRenderer";
            ctx.Fail("must be a MeshRenderer or SkinnedParts");
        }
    });
}

}  // namespace rl
