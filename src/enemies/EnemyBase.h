// EnemyBase: the common base of every enemy controller — state, type, weapon, timers, and the
// four operations through which the level and the health components drive any enemy.
#pragma once

#include <array>
#include <string_view>

#include "enemies/EnemyWeapon.h"
#include "health/EnemyHealth.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameTime.h"

namespace rl {


class EnemyBase : public Component {
public:
    enum class ENEMY_STATE { None = 0, Patrol, StandToLook, Cover, Reload, Shoot, Die };
    enum class ENEMY_TYPE {
        None = 0, Soldier, Sniper, Fire, Rocket, Jeep, Car, CarWithGun, Copter, CopterWithGun,
        SodierFromCop, Boss0, Boss1, Boss2, Max
    };

    ENEMY_STATE currentState = ENEMY_STATE::None;
    ENEMY_TYPE currentType = ENEMY_TYPE::None;
    Ref<EnemyHealth> enemyHealth;
    float moveSpeed = 0;
    Ref<EnemyWeapon> enemyWeapon;
    float timeStandMax = 0;
    float timeReloadMax = 0;
    float timeShooting = 0;
    // Running times, counted in double so that a limit of whole frames is met on its last frame.
    double timerToStand = 0;
    double timerToReload = 0;
    double timerToShoot = 0;

    // Every change of currentState goes through here, so that the trace sees each one.
    void SetState(ENEMY_STATE s);

    virtual void Init() {}
    virtual void TargetToPatrol(Ref<Transform> /*pos*/) {}
    virtual void StayInCop() {}
    virtual void Dead() {}

    // Adds `dt` to `timer`; true (and the timer back at 0) once it reaches `limit`.
    static bool TimerReached(double& timer, float dt, float limit) {
        timer += dt;
        if (FrameTime::Reached(timer, limit)) {
            timer = 0;
            return true;
        }
        return false;
    }

    // Shared field registration for the derived controllers.
    template <class C>
    static void Describe(TypeBuilder<C>& t) {
        t.Field("currentState", &EnemyBase::currentState)
            .Field("currentType", &EnemyBase::currentType)
            .Field("enemyHealth", &EnemyBase::enemyHealth).Optional()
            .Field("moveSpeed", &EnemyBase::moveSpeed)
            .Field("enemyWeapon", &EnemyBase::enemyWeapon).Optional()
            .Field("timeStandMax", &EnemyBase::timeStandMax)
            .Field("timeReloadMax", &EnemyBase::timeReloadMax)
            .Field("timeShooting", &EnemyBase::timeShooting);
    }
};

const char* EnemyStateName(EnemyBase::ENEMY_STATE s);
const char* EnemyTypeName(EnemyBase::ENEMY_TYPE t);

template <>
struct EnumNames<EnemyBase::ENEMY_STATE> {
    static constexpr std::array<std::string_view, 7> names{"None", "Patrol", "StandToLook", "Cover", "Reload", "Shoot", "Die"};
};
template <>
struct EnumNames<EnemyBase::ENEMY_TYPE> {
    static constexpr std::array<std::string_view, 15> names{
        "None", "Soldier", "Sniper", "Fire", "Rocket", "Jeep", "Car", "CarWithGun", "Copter", "CopterWithGun",
        "SodierFromCop", "Boss0", "Boss1", "Boss2", "Max"};
};

}  // namespace rl
