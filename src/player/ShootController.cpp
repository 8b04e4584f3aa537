/*
 * Puts one of the scene's weapon models in the soldier's hand and fires it while the button is
 * held. Init and SwitchWeapon both run LoadWeapon and then ReadyGun, which needs currentWeapon to
 * be set. After that, Update feeds frame time to ShotDecay, which calls ShootWeapon when the
 * countdown is reached. ShootWeapon sends the damage through the hit scan, and DrawShoot only
 * shows the result.
 */
#include "player/ShootController.h"

#include <any>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "flow/TraceEvents.h"
#include "health/BaseHealth.h"
#include "level/GameLevelData.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"
#include "platform/ui/Image.h"
#include "player/HitScan.h"
#include "player/Projectile.h"
#include "player/WeaponPlayer.h"
#include "presentation/AudioManager.h"
#include "ui/PlayerReloadBar.h"

namespace rl {

namespace {
using GS = GameManager::GAME_STATE;
}  // namespace

// --- loading a gun ---

void ShootController::Init(int weaponID) {
    if (weaponID < 0) return;
    activeWeapon = weaponID;
    LoadWeapon();
    ReadyGun();
}

void ShootController::SwitchWeapon(int index) {
    activeWeapon = index;
    LoadWeapon();
    ReadyGun();
    if (!readySound.empty()) PlayClipFlat(scene(), readySound);
}

void ShootController::ReadyGun() {
    // The muzzle is looked up by name under the weapon's transform, so each gun model needs a
    // FireRoot.
    Transform* muzzle = currentWeapon->transform().Find("FireRoot");
    if (!muzzle) throw DataFault("weapon \"" + currentWeapon->gameObject().name + "\" has no FireRoot");
    gunMuzzle = muzzle;
    // Progress towards a shot is dropped here, so a newly taken gun begins a full countdown.
    shotDecay = originalShotDecay;
    shotRateFactor = currentWeapon->shootRate;
}

void ShootController::LoadWeapon() {
    // Every model is hidden first, so that only the one AddWeapon switches on remains visible.
    for (auto& w : weaponsResource) w->gameObject().SetActive(false);
    AddWeapon(activeWeapon);
}

void ShootController::AddWeapon(int weaponID) {
    currentWeapon = CreateWeaponObj(weaponID);
    Transform& gun = currentWeapon->transform();
    // Parenting comes first, because the position and angles that follow are relative to the hand.
    gun.SetParent(rightHand.Checked(), true);
    gun.SetLocalPosition(currentWeapon->rightHandPosition);
    gun.SetLocalEulerAngles(currentWeapon->relativeRotation);
}

// The models exist in the scene; nothing is created.
WeaponPlayer* ShootController::CreateWeaponObj(int id) {
    // The id is a position in weaponsResource; the gun's own weaponID is used separately, to pick
    // its sound.
    WeaponPlayer* w = At(weaponsResource, id).Checked();
    w->gameObject().SetActive(true);
    return w;
}

// --- the frame ---

void ShootController::Update(float dt) {
    GameManager& gm = GameManager::Current();
    GS state = gm.currentGameState;
    int seen = lastSeenState_;
    // Stored before any early return, so that the next frame compares with this one even when
    // nothing else happens here.
    lastSeenState_ = static_cast<int>(state);
    if (state == GS::WIN || state == GS::DEAD) return;
    if (gm.levelData->currentLevelType == GameLevelData::levelType::PLAYER_CAR) return;
    Input* input = scene().services().input;
    if (!input) return;
    const bool down = input->GetMouseButtonDown(0), up = input->GetMouseButtonUp(0);
    const bool firing = input->GetMouseButton(0) && state == GS::SHOOTING;
    // The hit test of the interface is the dear part: only a frame with something to do asks it.
    if (!(down || up || firing) || gm.IsPointerOverUIObject()) return;
    bool pressedInCover = state == GS::COVER || (state == GS::SHOOTING && seen == static_cast<int>(GS::COVER));
    // Only guns with a rate of 0.1 or less show the bar; from 0.5 down to 0.4 such a gun needs at
    // least a second per shot.
    if (down && pressedInCover && currentWeapon->shootRate <= kSlowGun) reloadBar->gameObject().SetActive(true);
    if (up) reloadBar->gameObject().SetActive(false);
    if (firing) ShotDecay(dt);
}

void ShootController::ShotDecay(float dt) {
    // At rate 1 the countdown from 0.5 to 0.4 takes 0.1 s, or five frames of 0.02 s. Halfway, at
    // 0.45, the bar gets 0.05 / 0.1 = 0.5. Without a held button the countdown stands still and
    // keeps its value.
    shotDecay = shotDecay - shotRateFactor * dt;
    reloadBar->UpdateCirBar(static_cast<float>((originalShotDecay - shotDecay) / (originalShotDecay - kFireAt)));
    if (FrameTime::CountdownReached(shotDecay, kFireAt, shotRateFactor)) ShootWeapon();
}

// No spread: the aim line finds the aimed point, the muzzle ray finds what the bullet strikes.
void ShootController::ShootWeapon() {
    HitScanResult shot = FireHitScan(scene(), GameManager::Current().camScript->transform(), gunMuzzle->position(), &gameObject(),
                                     currentWeapon->damage, shotMask);
    // A shot that strikes nothing gets no tracer and no muzzle effect, but the sound below still
    // plays and the countdown still restarts.
    if (shot.struck) DrawShoot(shot.hit.point, shot.hit.normal);
    At(AudioManager::instance->gunAudio, currentWeapon->weaponID)->Play();
    // Restarts from the full value, so any overshoot of the last frame is not carried into the
    // next shot.
    shotDecay = originalShotDecay;
}

// The tracer is only a picture: the damage has already been sent.
void ShootController::DrawShoot(const Vec3& destination, const Vec3& targetNormal) {
    currentWeapon->PlayMuzzleFx();
    Resources* res = scene().services().resources;
    if (!res || !currentWeapon->bulletObj) throw DataFault("the gun has no tracer template");
    Vec3 from = gunMuzzle->position();
    Quat look = Quat::LookRotation((destination - from).Normalized());
    GameObject* tracer = res->Instantiate(scene(), *currentWeapon->bulletObj.tmpl, nullptr, from, look);
    Projectile* p = tracer->GetComponent<Projectile>();
    if (!p) throw DataFault("tracer template " + currentWeapon->bulletObj.path + " has no Projectile");
    // The tracer needs its target before its first Update, which already moves it towards that
    // point.
    p->Init(from, destination, targetNormal);
}

// The two optional references may be empty on loading because LoadWeapon and ReadyGun fill them.
// ReadyGun also replaces the loaded shotDecay and shotRateFactor.
RL_REGISTER_COMPONENT(ShootController) {
    t.Field("currentWeapon", &ShootController::currentWeapon).Optional()
        .Field("weaponsResource", &ShootController::weaponsResource)
        .Field("rightHand", &ShootController::rightHand)
        .Field("activeWeapon", &ShootController::activeWeapon)
        .Field("gunMuzzle", &ShootController::gunMuzzle).Optional()
        .Field("shotMask", &ShootController::shotMask)
        .Field("shotDecay", &ShootController::shotDecay)
        .Field("originalShotDecay", &ShootController::originalShotDecay)
        .Field("shotRateFactor", &ShootController::shotRateFactor)
        .Field("reloadBar", &ShootController::reloadBar)
        .Field("readySound", &ShootController::readySound)
        .Op("SwitchWeapon", &ShootController::SwitchWeapon)
        .Op("Init", &ShootController::Init)
        .Op("LoadWeapon", &ShootController::LoadWeapon)
        .Op("AddWeapon", &ShootController::AddWeapon)
        .Rule([](ShootController& s, LoadContext& ctx) {
            // The reload bar's fill divides by this distance.
            if (!(s.originalShotDecay > ShootController::kFireAt)) {
                ctx.field = "originalShotDecay";
                ctx.Fail("must be above 0.4, where the countdown fires");
            }
        });
}

}  // namespace rl
