// Battle: what the level, the enemies and their health ask of the run they fight in. GameManager
// answers it in the game; a test gives a bare scene a fake, so a soldier fights without the game.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class EnemyBase;
class Scene;

class Battle {
public:
    virtual ~Battle() = default;

    // The scene's battle: one per scene, the one registered last wins. Its owner unregisters it
    // before it goes; Unregister leaves a battle registered since in place.
    static void Register(Scene& scene, Battle& battle);
    static void Unregister(Scene& scene, const Battle& battle);
    static Battle* Find(Scene& scene);  // nullptr when the scene has none
    static Battle& Of(Scene& scene);    // checked: a scene without one is a data fault

    // --- the run's gates ---
    virtual bool RunStarted() const = 0;      // past the start menu: armed cars hold fire before
    virtual bool RunOver() const = 0;         // won or lost: soldiers freeze where they are
    virtual bool PlayerShooting() const = 0;  // standing up to fire: a blast takes him whole
    virtual bool PlayerInCover() const = 0;   // crouched in cover: a blast takes a share

    // --- the player, as the enemies aim at and strike him ---
    virtual Vec3 PlayerPosition() const = 0;
    virtual void AddDamageToPlayer(float damage) = 0;

    // --- the camera ---
    virtual float CameraHeading() const = 0;  // degrees; floating bars face along it
    virtual void CamShake() = 0;

    // --- the level, as its enemies report to it and ask it for points ---
    virtual void ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint) = 0;
    virtual Ref<Transform> GetNewEnemyPoint(Ref<Transform> currentP) = 0;
    virtual Ref<Transform> FindEnemyPoint() = 0;

    // --- the run, as the level's progression moves it on ---
    virtual void UpdateEnemiesStatus() = 0;  // the enemy counter and segment progress
    virtual void StartSpawnMove() = 0;       // the player walks the next path
    virtual void GameWin() = 0;
};

}  // namespace rl
