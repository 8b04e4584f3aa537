/*
 * Drives the soldier through a level and keeps his pose, collider and supply bar in step with it.
 * Init sets the starting pose and gun, StartSpawnMove copies the current path and enters
 * PLAYER_MOVING, and Update sends the agent from point to point until the last one switches the
 * game to SUPPLY. ActiveWave leads from there to COVER. The walk lives in patrolPath, reachNode_
 * and currentPathIndex_, and pose changes go through Play.
 */
#include "player/Player.h"

#include "camera/CameraBehaviour.h"
#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "flow/TraceEvents.h"
#include "level/GameLevelData.h"
#include "player/JeepCar.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "player/ShootController.h"
#include "presentation/AnimatorController.h"
#include "shop/SupplyManager.h"
#include "ui/GameMenu.h"
#include "ui/PlayerHealthBar.h"
#include "ui/UIManager.h"

namespace rl {

namespace {
bool IsCarLevel() { return GameManager::Current().levelData->currentLevelType == GameLevelData::levelType::PLAYER_CAR; }
}  // namespace

void Player::Play(const std::string& state) {
    animatorController->CrossFade(state, 0);
    // The fade is requested on each call, but the trace gets an event only when the name differs
    // from the last one, so two Cover calls in a row record one.
    if (state != lastState_) {
        lastState_ = state;
        TraceEvent(scene(), "anim", {{"object", gameObject().name}, {"state", state}});
    }
}

void Player::Init() {
    currentPathIndex_ = 0;
    if (IsCarLevel()) {
        // Passing -1 below keeps ShootController from loading a hand-held gun. The agent is
        // switched off because the walk in Update does not run on car levels.
        Play(standCarAnim);
        shootController->Init(-1);
        GameManager::Current().levelData->playerCar->gameObject().GetComponent<JeepCar>()->Init();
        nav->SetEnabled(false);
    } else {
        Play(idleAnim);
        shootController->Init(currentWeaponID);
        nav->SetEnabled(true);
    }
}

void Player::StartSpawnMove() {
    Play(runAnim);
    // Both lists are rebuilt together so that reachNode_ keeps one flag per point. The path needs
    // at least one point, since the first becomes the destination.
    patrolPath.clear();
    reachNode_.clear();
    currentPathIndex_ = 0;
    GameLevelData& level = *GameManager::Current().levelData;
    for (auto& p : At(level.playerPathList, level.currentPlayerPath).path) {
        patrolPath.push_back(p);
        reachNode_.push_back(false);
    }
    nav->SetDestination(At(patrolPath, 0)->position());
    GameManager::Current().cameraBehavior->Switch3RD();
    GameManager::Current().SetGameState(GameManager::GAME_STATE::PLAYER_MOVING);
}

void Player::Update(float) {
    GameManager& gm = GameManager::Current();
    if (IsCarLevel() || gm.currentGameState != GameManager::GAME_STATE::PLAYER_MOVING) return;
    // No flags means no walk has been started; a flag already set means the last point has been
    // dealt with.
    if (reachNode_.empty() || At(reachNode_, currentPathIndex_)) return;
    Transform& point = *At(patrolPath, currentPathIndex_);
    // The agent may halt anywhere within its stopping distance, so that distance, not an exact
    // match, counts as arrival.
    if (Distance(transform().position(), point.position()) > nav->stoppingDistance) return;
    reachNode_[static_cast<size_t>(currentPathIndex_)] = true;
    // With three points, indices 0 and 1 move on to the next, while index 2 gives 3 >= 3 and ends
    // the walk. Turn tags on the last point are therefore not read.
    bool last = currentPathIndex_ + 1 >= static_cast<int>(patrolPath.size());
    if (!last) {
        if (point.gameObject().CompareTag("TurnLeft")) gm.camScript->TurnLeftCam();
        if (point.gameObject().CompareTag("TurnRight")) gm.camScript->TurnRightCam();
        currentPathIndex_ += 1;
        nav->SetDestination(At(patrolPath, currentPathIndex_)->position());
    } else {
        gm.SetGameState(GameManager::GAME_STATE::SUPPLY);
        gm.uiManager->gameMenu->ShowSupply(false);
    }
}

void Player::ActiveWave() {
    GameManager& gm = GameManager::Current();
    // Only the arrival at a stop opens its wave. A supply taken later also comes through here,
    // and must not reset the enemy counter or open one more wave.
    bool arriving = gm.currentGameState == GameManager::GAME_STATE::SUPPLY;
    // The state must be read into arriving before this line overwrites it.
    gm.SetGameState(GameManager::GAME_STATE::COVER);
    GameLevelData& level = *gm.levelData;
    if (arriving) level.currentEnemyInSegment = level.GetEnemiesTotalInSegment();
    gm.UpdateEnemiesStatus();
    // A path of a single point ends with index 0, so arriving there refills the counter but opens
    // no next wave.
    if (arriving && currentPathIndex_ > 0) level.ActiveNextWave();
}

// Prefers playerCollider when it is a box, then a box on the soldier's own object; with neither,
// nothing changes. Width and depth stay 1.
void Player::SetBoxHeight(float height) {
    if (auto* box = dynamic_cast<BoxCollider*>(playerCollider.Get()))
        box->SetSize({1, height, 1});
    else if (auto* own = gameObject().GetComponent<BoxCollider>())
        own->SetSize({1, height, 1});
}

void Player::Cover() {
    Play(coverAnim);
    SetBoxHeight(0.75f);
}

void Player::Fire() {
    Play(shootAnim);
    SetBoxHeight(1.9f);
}

void Player::WinAnimation() { Play(winAnim); }

// The collider stays off until Respawn turns it on again; Respawn itself leaves the pose alone.
void Player::DieAnimation() {
    playerCollider->SetEnabled(false);
    Play(dieAnim);
}

void Player::Respawn() { playerCollider->SetEnabled(true); }

// Shows the bar parts for supplies already held: red for the shield, green and the icon for the
// hat. The whole bar is hidden only when both flags are 0.
void Player::InitSupply() {
    SupplyManager& supply = *GameManager::Current().supplyManager;
    PlayerHealthBar& bar = *shieldBar;
    if (supply.hasShied == 1) {
        bar.gameObject().SetActive(true);
        bar.redBar->gameObject().SetActive(true);
    }
    if (supply.hasHat == 1) {
        bar.gameObject().SetActive(true);
        bar.greenBar->gameObject().SetActive(true);
        bar.hatIcon->SetActive(true);
    }
    if (supply.hasShied == 0 && supply.hasHat == 0) bar.gameObject().SetActive(false);
}

void Player::GetHat() {
    GameManager& gm = GameManager::Current();
    gm.supplyManager->hasHat = 1;
    gm.ResetSupply();
    gm.UpdateHat();
    shieldBar->gameObject().SetActive(true);
    shieldBar->greenBar->gameObject().SetActive(true);
    shieldBar->hatIcon->SetActive(true);
}

void Player::GetShield() {
    GameManager& gm = GameManager::Current();
    gm.supplyManager->hasShied = 1;
    gm.ResetSupply();
    gm.UpdateShield();
    shieldBar->gameObject().SetActive(true);
    shieldBar->redBar->gameObject().SetActive(true);
}

// patrolPath is not a loaded field, because StartSpawnMove refills it from the level.
RL_REGISTER_COMPONENT(Player) {
    t.Field("shootController", &Player::shootController)
        .Field("animatorController", &Player::animatorController)
        .Field("nav", &Player::nav)
        .Field("playerCollider", &Player::playerCollider)
        .Field("currentWeaponID", &Player::currentWeaponID)
        .Field("shieldBar", &Player::shieldBar)
        .Field("shootAnim", &Player::shootAnim)
        .Field("idleAnim", &Player::idleAnim)
        .Field("runAnim", &Player::runAnim)
        .Field("winAnim", &Player::winAnim)
        .Field("dieAnim", &Player::dieAnim)
        .Field("coverAnim", &Player::coverAnim)
        .Field("standCarAnim", &Player::standCarAnim)
        .Op("Cover", &Player::Cover)
        .Op("Fire", &Player::Fire)
        .Op("GetHat", &Player::GetHat)
        .Op("GetShield", &Player::GetShield);
}

}  // namespace rl
