/*
 * Runs a soldier's fighting cycle as a state machine: Update waits for him to reach his point,
 * then has him look, reload and shoot, each phase timed by TimerReached. TargetToPatrol supplies
 * the point, Init the weapon's times and the first state. After the volleys numberStandMax allows,
 * PatrolOrStand asks Battle for another point, while a sniper goes back to looking. Dead ends the
 * cycle, frees the point and reports to Battle.
 */
#include "enemies/EnemyController.h"

#include "enemies/EnemyWeapon.h"
#include "flow/TraceEvents.h"
#include "level/EnemyPoint.h"
#include "level/Battle.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "presentation/EnemyAnimator.h"
#include "ui/EnemyReloadBar.h"

namespace rl {

// Update has no case for None, so he stays idle until another method sets a state.
void EnemyController::Awake() { currentState = ENEMY_STATE::None; }

void EnemyController::Start() {
    if (currentType != ENEMY_TYPE::Sniper) return;
    StandAnim();
    FaceToTarget();
}

void EnemyController::Update(float dt) {
    // The end of the run freezes every soldier where he is.
    if (Battle::Of(scene()).RunOver()) return;
    switch (currentState) {
        case ENEMY_STATE::Patrol: CheckArrival(); break;
        case ENEMY_STATE::StandToLook:
            if (TimerReached(timerToStand, dt, timeStandMax)) BeginReload();
            break;
        case ENEMY_STATE::Reload:
            if (TimerReached(timerToReload, dt, timeReloadMax)) Shoot();
            break;
        case ENEMY_STATE::Shoot:
            if (TimerReached(timerToShoot, dt, timeShooting)) {
                FaceToTarget();
                // A sniper only looks again, keeping his pose; a soldier landed with no point to go
                // to runs the whole look, pose included.
                if (currentType == ENEMY_TYPE::Sniper)
                    SetState(ENEMY_STATE::StandToLook);
                else if (!nextPatrolTarget)
                    LookPlayer();
                else
                    PatrolOrStand();
            }
            break;
        default: break;
    }
}

// Belongs before TargetToPatrol: it sets Patrol without looking at nextPatrolTarget, so run
// afterwards it would undo the look begun by a landing with no point, and CheckArrival would wait
// for a target.
void EnemyController::Init() {
    timeReloadMax = enemyWeapon->timeReload;
    timeShooting = enemyWeapon->shootTimeLenght;
    isGetDamage = false;
    if (currentType == ENEMY_TYPE::Sniper) {
        SetState(ENEMY_STATE::StandToLook);
        StandAnim();
        FaceToTarget();
    } else {
        nav->SetEnabled(true);
        SetState(ENEMY_STATE::Patrol);
    }
    currentStand = 0;
}

// Sets the destination but not the state, which Init or PatrolOrStand turns to Patrol; a sniper
// ignores the point and only has his agent switched off.
void EnemyController::TargetToPatrol(Ref<Transform> pos) {
    if (currentState == ENEMY_STATE::Die) return;
    if (currentType == ENEMY_TYPE::Sniper) {
        nav->SetEnabled(false);
        return;
    }
    if (!pos) {
        // Landed with no free point: he stays where he is and fights from there.
        nextPatrolTarget.Reset();
        nav->SetEnabled(false);
        LookPlayer();
        return;
    }
    RunAnim();
    nextPatrolTarget = pos;
    nav->SetDestination(pos->position());
}

void EnemyController::StayInCop() {
    nav->SetEnabled(false);
    ClimbingAnim();
}

void EnemyController::Dead() {
    // One death per soldier, whoever reports it.
    if (currentState == ENEMY_STATE::Die) return;
    for (auto& c : hitColliders)
        if (c) c->SetEnabled(false);
    if (nextPatrolTarget)
        if (auto* point = nextPatrolTarget->gameObject().GetComponent<EnemyPoint>()) point->isTargeted = false;
    SetState(ENEMY_STATE::Die);
    DieAnimation();
    // The point is already free: the level only hears of the death.
    Battle::Of(scene()).ReportEnemyDeath(*this, {});
}

void EnemyController::CrossFade(const std::string& state) {
    enemyAnimator->animator->CrossFade(state, 0);
    // The animator is told each time, the trace only on a change of clip: PatrolOrStand reaches
    // RunAnim twice in a row, which leaves at most one event.
    if (state == lastAnim_) return;
    lastAnim_ = state;
    TraceEvent(scene(), "anim", {{"object", gameObject().name}, {"state", state}});
}

void EnemyController::StandAnim() { CrossFade("stand"); }
void EnemyController::RunAnim() { CrossFade("run"); }
void EnemyController::ClimbingAnim() { CrossFade("shengjiang"); }
void EnemyController::HideAnim() { CrossFade("hiding"); }
void EnemyController::CoverAnim() { CrossFade("hiding"); }
void EnemyController::ReLoadAnim() { CrossFade("shoot_stand"); }
void EnemyController::ShootAnim() { CrossFade("shooting"); }

void EnemyController::DieAnimation() {
    nav->speed = 0;
    nav->SetEnabled(false);
    Random* random = scene().services().random;
    // The pick indexes kDeaths, so it must stay within 0 to 2, which needs Range to leave out its
    // upper bound; without a random service it is die01.
    int pick = random ? random->Range(0, 3) : 0;
    static const char* const kDeaths[] = {"die01", "die02", "die03"};
    CrossFade(kDeaths[pick]);
}

// Casts along the soldier's forward direction, so he must already face the player; LookPlayer
// turns him first.
bool EnemyController::CoverProbe() {
    Vec3 origin = transform().position() + Vec3{0, kCoverProbeHeight, 0};
    RaycastHit hit;
    if (!Physics::Raycast(scene(), origin, transform().forward().Normalized(), kCoverProbeLength, hit,
                          Physics::DefaultRaycastLayers))
        return false;
    // The soldier's own body parts are not cover.
    return !hit.collider->transform().IsChildOf(transform());
}

// The height difference is kept, so he tilts towards a player above or below, and CoverProbe's ray
// tilts with him. With no direction to take, the old rotation stays.
void EnemyController::FaceToTarget() {
    Vec3 to = (PlayerPosition() - transform().position()).Normalized();
    if (to.SqrLength() == 0) return;
    transform().SetRotation(Quat::LookRotation(to));
}

void EnemyController::CheckArrival() {
    if (!nextPatrolTarget) return;
    if (Distance(transform().position(), nextPatrolTarget->position()) > kArrivalDistance) return;
    currentStand += 1;
    LookPlayer();
}

void EnemyController::LookPlayer() {
    FaceToTarget();
    if (CoverProbe())
        HideAnim();
    else
        StandAnim();
    SetState(ENEMY_STATE::StandToLook);
}

void EnemyController::BeginReload() {
    // A soldier once hit shows no reload circle any more.
    if (isGetDamage) {
        reloadBar->SetActive(false);
    } else {
        reloadBar->SetActive(true);
        if (auto* bar = reloadBar->GetComponent<EnemyReloadBar>()) bar->Init(timeReloadMax);
    }
    ReLoadAnim();
    SetState(ENEMY_STATE::Reload);
}

void EnemyController::Shoot() {
    // The player may have moved during the reload, so he turns again before firing.
    FaceToTarget();
    ShootAnim();
    enemyWeapon->FireBullet(PlayerPosition() + Vec3{0, kAimHeight, 0});
    SetState(ENEMY_STATE::Shoot);
}

void EnemyController::PatrolOrStand() {
    // With numberStandMax 3, arrival makes currentStand 1; the first two volleys raise it to 2 and
    // 3, and after the third he asks for a new point. If he gets none, the count restarts at 0, so
    // four more volleys pass before he asks again.
    if (currentStand < numberStandMax) {
        currentStand += 1;
        LookPlayer();
        return;
    }
    Ref<Transform> point = Battle::Of(scene()).GetNewEnemyPoint(nextPatrolTarget);
    currentStand = 0;
    if (point) {
        TargetToPatrol(point);
        // Patrol is set before CheckArrival, since a point already within kArrivalDistance moves
        // him straight on to StandToLook, which a later SetState would overwrite.
        SetState(ENEMY_STATE::Patrol);
        RunAnim();
        CheckArrival();
    } else {
        // Nowhere to go: reload and fire again from here, without the circle or a new pose.
        SetState(ENEMY_STATE::Reload);
    }
}

Vec3 EnemyController::PlayerPosition() const { return Battle::Of(scene()).PlayerPosition(); }

RL_REGISTER_COMPONENT(EnemyController) {
    EnemyBase::Describe(t);
    t.Field("nav", &EnemyController::nav)
        .Field("enemyAnimator", &EnemyController::enemyAnimator)
        .Field("nextPatrolTarget", &EnemyController::nextPatrolTarget).Optional()
        .Field("numberStandMax", &EnemyController::numberStandMax)
        .Field("currentStand", &EnemyController::currentStand)
        .Field("reloadBar", &EnemyController::reloadBar)
        .Field("hitColliders", &EnemyController::hitColliders)
        .Field("isGetDamage", &EnemyController::isGetDamage)
        .Op("Init", &EnemyController::Init)
        .Op("StayInCop", &EnemyController::StayInCop)
        .Op("Dead", &EnemyController::Dead);
    // A soldier who cannot walk would stay in Patrol for ever.
    t.Rule([](EnemyController& e, LoadContext& ctx) {
        if (!e.nav) {
            ctx.field = "nav";
            ctx.Fail("a soldier needs a NavAgent");
        }
        // The negated test rejects NaN as well as zero and negative speeds.
        if (!(e.nav->speed > 0)) {
            ctx.field = "nav";
            ctx.Fail("the NavAgent's speed must be above 0");
        }
        // Describe marks the weapon optional, but Init and Shoot use it without a check.
        if (!e.enemyWeapon) {
            ctx.field = "enemyWeapon";
            ctx.Fail("a soldier needs an EnemyWeapon");
        }
    });
}

}  // namespace rl
