// Player: the player's soldier — walks the level's paths point by point with a navigation
// agent, opens each stop's wave on arrival, and takes the cover, firing, win and death poses.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class AnimatorController;
class BoxCollider;
class Collider;
class NavAgent;
class PlayerHealthBar;
class ShootController;

class Player : public Component {
public:
    Ref<ShootController> shootController;
    Ref<AnimatorController> animatorController;
    Ref<NavAgent> nav;
    std::vector<Ref<Transform>> patrolPath;
    Ref<Collider> playerCollider;
    int currentWeaponID = 0;
    Ref<PlayerHealthBar> shieldBar;
    std::string shootAnim;
    std::string idleAnim;
    std::string runAnim;
    std::string winAnim;
    std::string dieAnim;
    std::string coverAnim;
    std::string standCarAnim;

    void Init();
    void StartSpawnMove();
    void Update(float dt) override;
    void ActiveWave();
    void Cover();
    void Fire();
    void WinAnimation();
    void DieAnimation();
    void Respawn();
    void InitSupply();
    void GetHat();
    void GetShield();

    int currentPathIndex() const { return currentPathIndex_; }

private:
    // Cross-fades the soldier (always over 0 s) and records a change of state in the trace.
    void Play(const std::string& state);
    void SetBoxHeight(float height);

    int currentPathIndex_ = 0;
    std::vector<bool> reachNode_;
    std::string lastState_;
};

}  // namespace rl
