// GameManager: the root of the game scene — sets a run up, holds its state, turns touches into
// cover and shooting, plays the win and loss sequences, and holds the player's vitals. It is the
// scene's Battle: the level, the enemies and their health reach the run through that alone.
#pragma once

#include <array>
#include <string_view>

#include "level/Battle.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

namespace rl {

class CameraBehaviour;
class GameCamera;
class GameLevelData;
class OpenScene;
class Player;
class SupplyManager;
class UIManager;
class GameObject;

class GameManager : public Component, public Battle {
public:
    enum class GAME_STATE { READY = 0, SUPPLY, PLAYER_MOVING, COVER, SHOOTING, WIN, DEAD };

    // The game manager created last. Reach it through Current() or Find().
    static Ref<GameManager> instance;
    // Checked: no game manager is a data fault.
    static GameManager& Current() { return *instance.Checked(); }
    // The game manager, or nullptr outside the game scene.
    static GameManager* Find() { return instance.Get(); }

    GAME_STATE currentGameState = GAME_STATE::READY;
    Ref<CameraBehaviour> cameraBehavior;
    Ref<Player> player;
    Ref<GameCamera> camScript;
    Ref<OpenScene> openScene;
    int totalLevel = 1;
    Ref<GameLevelData> levelData;
    Ref<UIManager> uiManager;
    Ref<SupplyManager> supplyManager;
    Ref<GameObject> winEffect;
    Ref<Transform> camRoot;
    float playerHPMax = 0;
    float currentPlayerHP = 0;
    float currentHat = 0;
    float currentShield = 0;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Every write of the run's state goes through here, so that the trace sees each change.
    void SetGameState(GAME_STATE s);

    void TapToPlay();
    int GetCurrentLevel();
    void InitCamera();
    bool IsPointerOverUIObject();
    void GameWin() override;
    void GameOver();
    void ContinuesToPlay();
    void X5Reward();
    void NextLevel();
    void ContinuesBtn() {}
    void X5RewardBtn() {}
    void ShowCoinUI();
    void AddBonusCoin(int coin);
    void UpdateEnemiesStatus() override;

    // --- vitals ---
    void AddDamageToPlayer(float damage) override;
    void ResetSupply();
    void UpdatePlayerHP();
    void UpdateHat();
    void UpdateShield();
    void CamShake() override;

private:
    // --- Battle: the run's state, the player, the camera and the level, as the fighters see them ---
    bool RunStarted() const override;
    bool RunOver() const override;
    bool PlayerShooting() const override;
    bool PlayerInCover() const override;
    Vec3 PlayerPosition() const override;
    float CameraHeading() const override;
    void ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint) override;
    Ref<Transform> GetNewEnemyPoint(Ref<Transform> currentP) override;
    Ref<Transform> FindEnemyPoint() override;
    void StartSpawnMove() override;

    void LoadLevel();
    void PlayerShootingRunMode();
    void PlayerShootingCarMode();
    Routine ShowWin();
    Routine ShowGameOver();
    Routine CamShakeIE(float duration, float magnitude);
    void NoteVitals();

    bool lossStarted_ = false;
    bool stateNoted_ = false;
    std::array<float, 4> lastVitals_{};
};

const char* GameStateName(GameManager::GAME_STATE s);

}  // namespace rl

#include "platform/resources/FieldCodec.h"

namespace rl {
template <>
struct EnumNames<GameManager::GAME_STATE> {
    static constexpr std::array<std::string_view, 7> names{"READY", "SUPPLY", "PLAYER_MOVING", "COVER",
                                                           "SHOOTING", "WIN", "DEAD"};
};
}  // namespace rl
