// EnemyController: the enemy foot soldier — walks to a patrol point, looks at the player, reloads,
// fires bursts, stays or moves on to a free point, and reports his death to the level.
#pragma once

#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class Collider;
class EnemyAnimator;
class GameObject;
class NavAgent;

class EnemyController : public EnemyBase {
public:
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kCoverProbeLength = 1.0f;
    static constexpr float kCoverProbeHeight = 0.2f;
    static constexpr float kAimHeight = 1.65f;  // the aim point above the player's feet

    Ref<NavAgent> nav;
    Ref<EnemyAnimator> enemyAnimator;
    Ref<Transform> nextPatrolTarget;
    int numberStandMax = 0;
    int currentStand = 0;
    Ref<GameObject> reloadBar;
    std::vector<Ref<Collider>> hitColliders;
    bool isGetDamage = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void Init() override;
    void TargetToPatrol(Ref<Transform> pos) override;
    void StayInCop() override;
    void Dead() override;

    // The animation states of a soldier (all cross-faded at once).
    void StandAnim();
    void RunAnim();
    void ClimbingAnim();
    void HideAnim();
    void CoverAnim();
    void ReLoadAnim();
    void ShootAnim();
    void DieAnimation();

    // True when something other than the soldier himself stands right in front of his feet.
    bool CoverProbe();

private:
    void CrossFade(const std::string& state);
    void FaceToTarget();
    void CheckArrival();
    void LookPlayer();
    void BeginReload();
    void Shoot();
    void PatrolOrStand();
    Vec3 PlayerPosition() const;

    std::string lastAnim_;
};

}  // namespace rl
