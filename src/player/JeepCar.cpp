#include "player/JeepCar.h"

#include <algorithm>
#include <any>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "flow/TraceEvents.h"
#include "health/BaseHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"
#include "player/HitScan.h"
#include "player/Player.h"
#include "player/Projectile.h"

namespace rl {

namespace {
using GS = GameManager::GAME_STATE;
}  // namespace

// --- level start ---

// Runs while the game controller is being created, before this component's first frame.
void JeepCar::Init() {
    Player& soldier = *GameManager::Current().player;
    soldier.transform().SetPosition(playerPos->position());
    // He stands behind the gun for the whole level, so his box takes the standing height: the
    // cover height would let every enemy shot pass over him.
    if (auto* box = dynamic_cast<BoxCollider*>(soldier.playerCollider.Get())) box->SetSize({1, kStandingHeight, 1});
    muzzle->SetActive(false);
}

void JeepCar::Start() {
    GameManager::Current().player->transform().SetParent(gun.Checked(), true);
    shotDecay = originalShotDecay;
}

// --- the frame ---

void JeepCar::Update(float dt) {
    Input* input = scene().services().input;
    if (!input) return;
    if (input->GetMouseButtonUp(0)) muzzle->SetActive(false);
    if (input->GetMouseButton(0) && GameManager::Current().currentGameState == GS::SHOOTING) ShotDecay(dt);
}

void JeepCar::LateUpdate(float dt) {
    if (GameManager::Current().currentGameState == GS::SHOOTING) Aim(dt);
}

// The gun turns from the vehicle's own heading each frame, never from where it pointed before.
void JeepCar::Aim(float dt) {
    GameCamera& cam = *GameManager::Current().camScript;
    Quat target = Quat::Euler(0, cam.GetH() + cam.currentCamRotate, 0);
    Quat own = transform().rotation();
    float angle = Quat::AngleBetween(target, own);
    gun->SetRotation(Quat::Slerp(own, target, angle * aimTurnSmoothing * dt));
}

// The shot test runs on every step, so a countdown that a long frame left at or below the point
// where it stops running still fires and starts over instead of keeping the gun silent.
void JeepCar::ShotDecay(float dt) {
    muzzle->SetActive(true);
    if (shotDecay > kRunsAbove) shotDecay -= shotRateFactor * dt;
    if (FrameTime::CountdownReached(shotDecay, std::max(kFireAt - 2.0 * dt, kRunsAbove), shotRateFactor)) ShootWeapon();
}

// The aim line finds the aimed point, the ray from the muzzle finds what the bullet strikes.
void JeepCar::ShootWeapon() {
    HitScanResult shot =
        FireHitScan(scene(), GameManager::Current().camScript->transform(), firePos->position(), &gameObject(), damage, shotMask);
    if (shot.struck) DrawShoot(shot.hit.point, shot.hit.normal);
    PlayClipAtPoint(scene(), shotSound, firePos->position(), kShotVolume);
    shotDecay = originalShotDecay;
}

void JeepCar::DrawShoot(const Vec3& destination, const Vec3& targetNormal) {
    Resources* res = scene().services().resources;
    if (!res || !bulletObj) throw DataFault("the vehicle gun has no tracer template");
    Vec3 from = firePos->position();
    GameObject* tracer =
        res->Instantiate(scene(), *bulletObj.tmpl, nullptr, from, Quat::LookRotation((destination - from).Normalized()));
    Projectile* p = tracer->GetComponent<Projectile>();
    if (!p) throw DataFault("tracer template " + bulletObj.path + " has no Projectile");
    p->Init(from, destination, targetNormal);
}

RL_REGISTER_COMPONENT(JeepCar) {
    t.Field("playerPos", &JeepCar::playerPos)
        .Field("muzzle", &JeepCar::muzzle)
        .Field("aimTurnSmoothing", &JeepCar::aimTurnSmoothing)
        .Field("gun", &JeepCar::gun)
        .Field("shotDecay", &JeepCar::shotDecay)
        .Field("originalShotDecay", &JeepCar::originalShotDecay)
        .Field("shotRateFactor", &JeepCar::shotRateFactor)
        .Field("bulletObj", &JeepCar::bulletObj)
        .Field("shotMask", &JeepCar::shotMask)
        .Field("damage", &JeepCar::damage)
        .Field("firePos", &JeepCar::firePos)
        .Field("shotSound", &JeepCar::shotSound)
        .Op("Init", &JeepCar::Init)
        .Op("ResetPos", &JeepCar::ResetPos)
        .Op("StartBoom", &JeepCar::StartBoom)
        .Op("Hide", &JeepCar::Hide);
    t.Rule([](JeepCar& j, LoadContext& ctx) {
        // A countdown that never runs down would leave the gun silent for the whole level.
        if (!(j.shotRateFactor > 0)) {
            ctx.field = "shotRateFactor";
            ctx.Fail("must be above 0");
        }
        if (!j.bulletObj) {
            ctx.field = "bulletObj";
            ctx.Fail("the vehicle gun needs a tracer template");
        }
    });
}

}  // namespace rl
