#include "health/Explorer.h"

#include <algorithm>
#include <cmath>

#include "flow/TraceEvents.h"
#include "health/EnemyHealth.h"
#include "level/Battle.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/AudioManager.h"

namespace rl {

namespace {
// A colour as the renderer stores it: four 8-bit channels, halves going to the even neighbour.
Color Quantised(const Color& c) {
    auto q = [](float v) { return static_cast<float>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
}  // namespace

void Explorer::Awake() {
    health_ = totalHealth;
    mainRenderer_ = gameObject().GetComponent<MeshRenderer>();
}

// No test of `dead`: the object is gone at the end of the frame in which it explodes.
void Explorer::TakeDamage(Vec3 location, Vec3, float damage, Ref<Collider>, Ref<GameObject>) {
    hitPosition_ = location;
    health_ -= damage;
    TraceEvent(scene(), "hit", {{"target", gameObject().name}, {"damage", damage}, {"health", health_}});
    StartCoroutine(Flash());
    if (health_ <= 0) Kill();
}

void Explorer::Kill() {
    StartBoom();
    scene().Destroy(&gameObject());
    dead = true;
}

// The effect appears where the shot struck, the blast is centred on the object itself.
void Explorer::StartBoom() {
    Resources* res = scene().services().resources;
    if (!res || !bombTemplate) throw DataFault("the explosive has no explosion template");
    GameObject* fx = res->Instantiate(scene(), *bombTemplate.tmpl);
    fx->transform().SetPosition(hitPosition_);
    AudioManager::instance->bombAudio->Play();
    Battle::Of(scene()).CamShake();
    int killed = 0;
    for (Collider* c : Physics::OverlapSphere(scene(), transform().position(), kBlastRadius, destroyMask)) {
        // A soldier met by several of his colliders dies once: the later ones find him dead.
        EnemyHealth* soldier = c->transform().root().gameObject().GetComponent<EnemyHealth>();
        if (!soldier || soldier->dead) continue;
        soldier->ExplosionKill();
        ++killed;
    }
    TraceEvent(scene(), "explode", {{"name", gameObject().name}, {"killed", killed}});
}

// Hits closer together than the flash keep the colour of before the first one, so the object
// never stays black.
Routine Explorer::Flash() {
    MeshRenderer* r = mainRenderer_.Checked();
    if (flashes_++ == 0) restoreColor_ = Quantised(r->material().color);
    r->material().color = {0, 0, 0, 1};
    co_await WaitSeconds(kFlashSeconds);
    if (--flashes_ > 0) co_return;
    if (MeshRenderer* back = mainRenderer_.Get()) back->material().color = restoreColor_;
}

RL_REGISTER_COMPONENT(Explorer) {
    t.Field("totalHealth", &Explorer::totalHealth)
        .Field("bombTemplate", &Explorer::bombTemplate)
        .Field("bombSound", &Explorer::bombSound)
        .Field("destroyMask", &Explorer::destroyMask)
        .Op("Kill", &Explorer::Kill)
        .Op("StartBoom", &Explorer::StartBoom);
    t.Rule([](Explorer& e, LoadContext& ctx) {
        if (!e.bombTemplate) {
            ctx.field = "bombTemplate";
            ctx.Fail("an explosive needs an explosion template");
        }
        if (!(e.totalHealth > 0)) {
            ctx.field = "totalHealth";
            ctx.Fail("must be above 0");
        }
    });
}

}  // namespace rl
