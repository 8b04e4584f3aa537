// ShootController: the soldier's hand-held gun — holds one weapon model of the list in the
// right hand, counts down to the next shot while the finger is held in SHOOTING, and resolves
// each shot at once with two rays (the aim line, then muzzle to the aimed point).
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class PlayerReloadBar;
class WeaponPlayer;

class ShootController : public Component {
public:
    static constexpr double kFireAt = 0.4;
    static constexpr float kSlowGun = 0.1f;

    Ref<WeaponPlayer> currentWeapon;
    std::vector<Ref<WeaponPlayer>> weaponsResource;
    Ref<Transform> rightHand;
    int activeWeapon = 0;
    Ref<Transform> gunMuzzle;
    int shotMask = 0;
    double shotDecay = 0;  // in double, so that a cadence of whole frames is met exactly
    float originalShotDecay = 0.5f;
    float shotRateFactor = 1;
    Ref<PlayerReloadBar> reloadBar;
    // Heard when a gun comes into the hand (a weapon picked, every supply stop); empty: silent.
    std::string readySound;

    // Loads gun `weaponID` at level start; a negative id (vehicle levels) does nothing.
    void Init(int weaponID);
    // Puts gun `index` in the hand; shots then leave from that gun's muzzle.
    void SwitchWeapon(int index);
    void LoadWeapon();
    void AddWeapon(int weaponID);
    WeaponPlayer* CreateWeaponObj(int id);

    void Update(float dt) override;

private:
    void ShotDecay(float dt);
    void ShootWeapon();
    void DrawShoot(const Vec3& destination, const Vec3& targetNormal);
    // Takes the muzzle of the gun in hand and restarts the countdown with its rate.
    void ReadyGun();

    // The game state this tick last saw: a press is judged by the state it found, before the
    // game controller (which ticks first) turns it into SHOOTING.
    int lastSeenState_ = -1;
};

}  // namespace rl
