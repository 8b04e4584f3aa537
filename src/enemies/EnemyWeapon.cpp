/*
 * Turns one request to fire into a timed series of projectiles. The request stores the aim point,
 * plays the muzzle effects once and starts a coroutine, which creates a projectile at the muzzle,
 * launches it, plays the shot sound and waits before the next. The load rules at the end refuse a
 * negative count or interval.
 */
#include "enemies/EnemyWeapon.h"

#include "enemies/ProjectileEnemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

void EnemyWeapon::FireBullet(Vec3 target) {
    // Stored before the coroutine starts, because Fire takes no argument and reads the point from
    // this field.
    currentTarget_ = target;
    PlayMuzzleEffect();
    StartCoroutine(Fire());
}

void EnemyWeapon::PlayMuzzleEffect() {
    for (auto& fx : gunMuzzle) fx->Play();
}

Routine EnemyWeapon::Fire() {
    // With 3 projectiles and a rate of 0.2 they leave at about 0, 0.2 and 0.4 seconds; with 0 none
    // leaves, though the muzzle effects have played.
    for (int i = 0; i < totalBulletsInRay; ++i) {
        Resources* res = scene().services().resources;
        if (!res) throw DataFault("no resources to create projectiles from");
        if (!bulletTemplate) throw DataFault("bulletTemplate is not set");
        // The aim point is read afresh for every projectile: a newer burst redirects this one.
        Vec3 from = gunFirePos->position();
        // This sets only the model's facing; the flight line comes from Init below.
        Quat look = Quat::LookRotation((currentTarget_ - transform().position()).Normalized());
        GameObject* obj = res->Instantiate(scene(), *bulletTemplate.tmpl, nullptr, from, look);
        ProjectileEnemy* projectile = obj->GetComponent<ProjectileEnemy>();
        if (!projectile) throw DataFault(bulletTemplate.path + " has no ProjectileEnemy on its root");
        projectile->Init(from, currentTarget_);
        if (!shotSound.empty()) PlayClipAtPoint(scene(), shotSound, from);
        co_await WaitSeconds(bulletFireRate);
    }
}

RL_REGISTER_COMPONENT(EnemyWeapon) {
    t.Field("timeReload", &EnemyWeapon::timeReload)
        .Field("shootTimeLenght", &EnemyWeapon::shootTimeLenght)
        .Field("bulletTemplate", &EnemyWeapon::bulletTemplate)
        .Field("totalBulletsInRay", &EnemyWeapon::totalBulletsInRay)
        .Field("bulletFireRate", &EnemyWeapon::bulletFireRate)
        .Field("gunFirePos", &EnemyWeapon::gunFirePos)
        .Field("shotSound", &EnemyWeapon::shotSound)
        .Field("gunMuzzle", &EnemyWeapon::gunMuzzle);
    t.Rule([](EnemyWeapon& w, LoadContext& ctx) {
        if (w.totalBulletsInRay < 0) {
            ctx.field = "totalBulletsInRay";
            ctx.Fail("must not be negative");
        }
        if (w.bulletFireRate < 0) {
            ctx.field = "bulletFireRate";
            ctx.Fail("must not be negative");
        }
    });
}

}  // namespace rl
