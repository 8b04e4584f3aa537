/*
 * Fills a type registry with the game's component types in one pass, running the platform's
 * registration first, then the sprites and models, then one function per component. Those
 * functions are declared by hand below rather than through the components' headers, so this code
 * depends on their names alone and not on the classes. The registry is passed by reference through
 * the whole sequence, and nothing here keeps it afterwards. A new component needs two entries, a
 * declaration in the first list and a call in the second; with the declaration alone, this pass
 * leaves the type out.
 */
#include "flow/GameTypes.h"

#include "content/GameModels.h"
#include "content/GameSprites.h"
#include "platform/PlatformTypes.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

// The compiler cannot compare these declarations with the definitions, since no shared header ties
// them together. A misspelt name or a different parameter type still compiles here and shows up
// only at link time, as an unresolved symbol. They have to stay inside namespace rl, because the
// same name declared elsewhere would be a different function.
void RegisterType_GameManager(TypeRegistry&);
void RegisterType_GameLevelData(TypeRegistry&);
void RegisterType_ThemeStage(TypeRegistry&);
void RegisterType_ModelView(TypeRegistry&);
void RegisterType_EnemyWave(TypeRegistry&);
void RegisterType_EnemyPoint(TypeRegistry&);
void RegisterType_Copter(TypeRegistry&);
void RegisterType_Rope(TypeRegistry&);
void RegisterType_Player(TypeRegistry&);
void RegisterType_WeaponPlayer(TypeRegistry&);
void RegisterType_ShootController(TypeRegistry&);
void RegisterType_JeepCar(TypeRegistry&);
void RegisterType_Projectile(TypeRegistry&);
void RegisterType_ProjectileBullet(TypeRegistry&);
void RegisterType_EnemyController(TypeRegistry&);
void RegisterType_CarWithGun(TypeRegistry&);
void RegisterType_EnemyWeapon(TypeRegistry&);
void RegisterType_ProjectileEnemy(TypeRegistry&);
void RegisterType_WeaponEnemy(TypeRegistry&);
void RegisterType_GunRot(TypeRegistry&);
void RegisterType_EnemyHealth(TypeRegistry&);
void RegisterType_CarHealth(TypeRegistry&);
void RegisterType_Explorer(TypeRegistry&);
void RegisterType_BulletHole(TypeRegistry&);
void RegisterType_AutoDestroy(TypeRegistry&);
void RegisterType_GameCamera(TypeRegistry&);
void RegisterType_CameraBehaviour(TypeRegistry&);
void RegisterType_AimController(TypeRegistry&);
void RegisterType_AimAssist(TypeRegistry&);
void RegisterType_UIManager(TypeRegistry&);
void RegisterType_GameMenu(TypeRegistry&);
void RegisterType_GameWin(TypeRegistry&);
void RegisterType_GameLose(TypeRegistry&);
void RegisterType_OpenScene(TypeRegistry&);
void RegisterType_LoadingScene(TypeRegistry&);
void RegisterType_PlayerHealthBar(TypeRegistry&);
void RegisterType_HPProgress(TypeRegistry&);
void RegisterType_EnemyReloadBar(TypeRegistry&);
void RegisterType_PlayerReloadBar(TypeRegistry&);
void RegisterType_ScreenTag(TypeRegistry&);
void RegisterType_PauseMenu(TypeRegistry&);
void RegisterType_SettingsMenu(TypeRegistry&);
void RegisterType_HintSequence(TypeRegistry&);
void RegisterType_MenuBackdrop(TypeRegistry&);
void RegisterType_LevelTally(TypeRegistry&);
void RegisterType_EnemyBars(TypeRegistry&);
void RegisterType_HitMarker(TypeRegistry&);
void RegisterType_DamageDirection(TypeRegistry&);
void RegisterType_play(TypeRegistry&);
void RegisterType_ShopMenu(TypeRegistry&);
void RegisterType_SupplyManager(TypeRegistry&);
void RegisterType_AudioManager(TypeRegistry&);
void RegisterType_AnimatorController(TypeRegistry&);
void RegisterType_EnemyAnimator(TypeRegistry&);
void RegisterType_BgManager(TypeRegistry&);
void RegisterType_HeldGun(TypeRegistry&);

void RegisterGameTypes(TypeRegistry& registry) {
    // Runs before every game registration, so the platform's types are already in the registry
    // when the game's own are added.
    RegisterPlatformTypes(registry);
    // Unlike the other steps, this one and the next take no registry, so what they add is not tied
    // to the one passed in. Calling RegisterGameTypes again with a second registry would run both
    // of them again.
    GameSprites::Register();
    GameModels::Register();
    // The calls run in the order written, while the order of the declarations above has no effect:
    // HeldGun is declared last and yet registers first among the components. Each declared
    // function is called once, which makes the two lists easy to compare after an edit.
    RegisterType_HeldGun(registry);
    RegisterType_GameManager(registry);
    RegisterType_GameLevelData(registry);
    RegisterType_ThemeStage(registry);
    RegisterType_ModelView(registry);
    RegisterType_EnemyWave(registry);
    RegisterType_EnemyPoint(registry);
    RegisterType_Copter(registry);
    RegisterType_Rope(registry);
    RegisterType_Player(registry);
    RegisterType_WeaponPlayer(registry);
    RegisterType_ShootController(registry);
    RegisterType_JeepCar(registry);
    RegisterType_Projectile(registry);
    RegisterType_ProjectileBullet(registry);
    RegisterType_EnemyController(registry);
    RegisterType_CarWithGun(registry);
    RegisterType_EnemyWeapon(registry);
    RegisterType_ProjectileEnemy(registry);
    RegisterType_WeaponEnemy(registry);
    RegisterType_GunRot(registry);
    RegisterType_EnemyHealth(registry);
    RegisterType_CarHealth(registry);
    RegisterType_Explorer(registry);
    RegisterType_BulletHole(registry);
    RegisterType_AutoDestroy(registry);
    RegisterType_GameCamera(registry);
    RegisterType_CameraBehaviour(registry);
    RegisterType_AimController(registry);
    RegisterType_AimAssist(registry);
    RegisterType_UIManager(registry);
    RegisterType_GameMenu(registry);
    RegisterType_GameWin(registry);
    RegisterType_GameLose(registry);
    RegisterType_OpenScene(registry);
    RegisterType_LoadingScene(registry);
    RegisterType_PlayerHealthBar(registry);
    RegisterType_HPProgress(registry);
    RegisterType_EnemyReloadBar(registry);
    RegisterType_PlayerReloadBar(registry);
    RegisterType_ScreenTag(registry);
    RegisterType_PauseMenu(registry);
    RegisterType_SettingsMenu(registry);
    RegisterType_HintSequence(registry);
    RegisterType_MenuBackdrop(registry);
    RegisterType_LevelTally(registry);
    RegisterType_EnemyBars(registry);
    RegisterType_HitMarker(registry);
    RegisterType_DamageDirection(registry);
    // The lower-case name has to stay exactly as it is, because C++ names are case-sensitive and
    // RegisterType_Play would be another function.
    RegisterType_play(registry);
    RegisterType_ShopMenu(registry);
    RegisterType_SupplyManager(registry);
    RegisterType_AudioManager(registry);
    RegisterType_AnimatorController(registry);
    RegisterType_EnemyAnimator(registry);
    RegisterType_BgManager(registry);
}

}  // namespace rl
