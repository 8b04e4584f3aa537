#include "enemies/ProjectileEnemy.h"

#include "level/Battle.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "presentation/AudioManager.h"
#include "ui/DamageDirection.h"

namespace rl {

void ProjectileEnemy::Init(Vec3 initPos, Vec3 targetPos) {
    initPos_ = initPos;
    transform().SetPosition(initPos);
    Vec3 direction = (targetPos - initPos).Normalized();
    targetPos_ = targetPos + direction * kOvershoot;
    finishTarget_ = false;
}

void ProjectileEnemy::Update(float dt) {
    Transform& t = transform();
    const Vec3 from = t.position();
    t.SetPosition(MoveTowards(from, targetPos_, speed * dt));
    // Where the step ended, read once: hearing it moves nothing.
    const Vec3 to = t.position();
    if (AudioManager* audio = AudioManager::instance.Get()) audio->ProjectileMoved(*this, from, to);
    if (Distance(to, targetPos_) <= kArrival && !finishTarget_) {
        finishTarget_ = true;
        scene().DestroyImmediate(&gameObject());
    }
}

// Only the player's soldier stops a projectile; walls and enemies do not.
bool ProjectileEnemy::WantsTriggerEnter(const Collider& other) const { return other.gameObject().CompareTag(triggerTag()); }

void ProjectileEnemy::OnTriggerEnter(Collider& other) {
    if (!WantsTriggerEnter(other)) return;
    if (isExplosive())
        Explode();
    else
        Strike();
}

void ProjectileEnemy::Explode() {
    // It strikes once: the collider is off from the first impact on.
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
    explosionEffect->SetActive(true);
    AudioManager::instance->bombAudio->Play();
    speed = 0;
    Battle& battle = Battle::Of(scene());
    battle.CamShake();
    if (mesh) mesh->SetActive(false);
    // Standing up takes the whole blast, cover a fifth of it, walking between stops none.
    if (battle.PlayerShooting() || battle.PlayerInCover()) DamageDirection::Note(scene(), initPos_);
    if (battle.PlayerShooting())
        battle.AddDamageToPlayer(damage);
    else if (battle.PlayerInCover())
        battle.AddDamageToPlayer(kCoverFactor * damage);
    scene().Destroy(&gameObject(), kExplodedLifetime);
}

void ProjectileEnemy::Strike() {
    if (bulleHole) {
        if (Resources* res = scene().services().resources)
            res->Instantiate(scene(), *bulleHole.tmpl, nullptr, transform().position(), transform().rotation());
    }
    DamageDirection::Note(scene(), initPos_);
    Battle::Of(scene()).AddDamageToPlayer(damage);
    scene().DestroyImmediate(&gameObject());
}

RL_REGISTER_COMPONENT(ProjectileEnemy) {
    t.Field("speed", &ProjectileEnemy::speed)
        .Field("damage", &ProjectileEnemy::damage)
        .Field("bulleHole", &ProjectileEnemy::bulleHole).Optional()
        .Field("explosionEffect", &ProjectileEnemy::explosionEffect).Optional()
        .Field("mesh", &ProjectileEnemy::mesh).Optional();
    // A projectile that cannot move would never reach the end of its line and never go away.
    t.Rule([](ProjectileEnemy& p, LoadContext& ctx) {
        if (!(p.speed > 0)) {
            ctx.field = "speed";
            ctx.Fail("must be above 0");
        }
    });
}

}  // namespace rl
