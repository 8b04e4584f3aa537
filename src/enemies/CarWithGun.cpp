#include "enemies/CarWithGun.h"

#include "level/Battle.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "presentation/AudioManager.h"

namespace rl {

void CarWithGun::Start() { Init(); }

// A car keeps its cycle whatever the run's state, and goes on firing after the player's death;
// only a run that has not started yet (its first wave waits for the start tap) holds it.
void CarWithGun::Update(float dt) {
    TurnGunLook(dt);
    if (!Battle::Of(scene()).RunStarted()) return;
    switch (currentState) {
        case ENEMY_STATE::Shoot: WaitShoot(dt); break;
        case ENEMY_STATE::Reload: Reload(dt); break;
        default: break;
    }
}

// The timers are left as they are, so a second call changes nothing of a cycle under way.
void CarWithGun::Init() {
    timeReloadMax = enemyWeapon->timeReload;
    timeShooting = enemyWeapon->shootTimeLenght;
    SetState(ENEMY_STATE::Reload);
    FaceToTarget();
}

void CarWithGun::Dead() {
    if (currentState == ENEMY_STATE::Die) return;
    SetState(ENEMY_STATE::Die);
    AudioManager::instance->carBomb->Play();
    if (carFx) {
        Resources* res = scene().services().resources;
        if (!res) throw DataFault("no resources to create the car's explosion from");
        GameObject* fx = res->Instantiate(scene(), *carFx.tmpl, nullptr, transform().position(), transform().rotation());
        scene().Destroy(fx, kFxLifetime);
    }
    // A car never claimed a patrol point of its own.
    Battle::Of(scene()).ReportEnemyDeath(*this, {});
}

void CarWithGun::Reload(float dt) {
    if (!TimerReached(timerToReload, dt, timeReloadMax)) return;
    FaceToTarget();
    Shoot();
    SetState(ENEMY_STATE::Shoot);
}

void CarWithGun::Shoot() {
    FaceToTarget();
    enemyWeapon->FireBullet(Battle::Of(scene()).PlayerPosition() + Vec3{0, kAimHeight, 0});
}

void CarWithGun::WaitShoot(float dt) {
    if (TimerReached(timerToShoot, dt, timeShooting)) SetState(ENEMY_STATE::Reload);
}

// At once and not flattened: the whole car tilts towards the player.
void CarWithGun::FaceToTarget() {
    Vec3 to = (Battle::Of(scene()).PlayerPosition() - transform().position()).Normalized();
    if (to.SqrLength() == 0) return;
    transform().SetRotation(Quat::LookRotation(to));
}

void CarWithGun::TurnGunLook(float dt) {
    Battle* battle = Battle::Find(scene());
    if (!gunLook || !battle || currentState == ENEMY_STATE::Die) return;
    if (!gunLookSet_) gunLookRotation_ = gunLook->rotation(), gunLookSet_ = true;
    Vec3 to = battle->PlayerPosition() - gunLook->position();
    Vec3 flat{to.x, 0, to.z};
    if (flat.SqrLength() > 1e-4f)
        gunLookRotation_ = Quat::RotateTowards(gunLookRotation_, Quat::LookRotation(flat.Normalized()), kGunLookTurnSpeed * dt);
    gunLook->SetRotation(gunLookRotation_);
}

RL_REGISTER_COMPONENT(CarWithGun) {
    EnemyBase::Describe(t);
    t.Field("gunLook", &CarWithGun::gunLook).Optional();
    t.Field("carFx", &CarWithGun::carFx).Op("Init", &CarWithGun::Init).Op("Dead", &CarWithGun::Dead);
    t.Rule([](CarWithGun& c, LoadContext& ctx) {
        if (!c.enemyWeapon) {
            ctx.field = "enemyWeapon";
            ctx.Fail("an armed car needs an EnemyWeapon");
        }
    });
}

}  // namespace rl
