/*
 * Runs one play of a level, from loading to the win or loss screen. Awake loads the level and
 * leaves the run in READY, TapToPlay starts it, and Update turns touches into changes between
 * COVER and SHOOTING. Damage meets the hat, then the shield, then the hit points, and at zero the
 * loss sequence begins; a win pays the reward and stores the next level number. Both sequences are
 * coroutines that wait two seconds before showing their screen. The state decides what touches and
 * hits do, so each method that changes it does so before starting its sequence.
 */
#include "flow/GameManager.h"

#include "camera/CameraBehaviour.h"
#include "camera/GameCamera.h"
#include "flow/TraceEvents.h"
#include "level/GameLevelData.h"
#include "player/Player.h"
#include "ui/PlayerHealthBar.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/nav/NavWorld.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneLoader.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/FrameTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "shop/StoreKeys.h"
#include "shop/SupplyManager.h"
#include "ui/GameMenu.h"
#include "ui/GameSettings.h"
#include "ui/OpenScene.h"
#include "ui/UIManager.h"

namespace rl {

Ref<GameManager> GameManager::instance;

// The state's number is the index into the name table, so the table must keep the order of the
// enum. The names are views of string literals, which is why data() can serve as a C string.
const char* GameStateName(GameManager::GAME_STATE s) {
    return EnumNames<GameManager::GAME_STATE>::names[static_cast<size_t>(s)].data();
}

namespace {
// For callers that cannot go on without the saved progress; CamShake does without a store and so
// asks the services itself.
SettingsStore& Store(Scene& scene) {
    SettingsStore* s = scene.services().store;
    if (!s) throw DataFault("no settings store");
    return *s;
}
}  // namespace

void GameManager::SetGameState(GAME_STATE s) {
    // The first write (READY at start-up) is traced too, though it equals the initial value.
    bool changed = s != currentGameState || !stateNoted_;
    currentGameState = s;
    stateNoted_ = true;
    if (changed) TraceEvent(scene(), "state", {{"value", GameStateName(s)}});
}

void GameManager::Awake() {
    SceneLoader::SetTargetFrameRate(60);
    instance = this;
    // Registered before LoadLevel, so that the level's objects can reach the run through Battle as
    // soon as they exist. OnDestroy takes the registration back.
    Battle::Register(scene(), *this);
    openScene->OpenSceneAnimation();
    SetGameState(GAME_STATE::READY);
    uiManager->gameMenu->SetLevelText(GetCurrentLevel());
    uiManager->startMenu->SetActive(true);
    // Sets levelData, which InitCamera, ResetSupply and UpdateEnemiesStatus use unchecked, so it
    // has to come before them.
    LoadLevel();
    levelData->Init();
    player->Init();
    InitCamera();
    // The hit points are set before ResetSupply, which traces the vitals; in the other order the
    // first event would carry 0 hit points.
    playerHPMax = levelData->playerHP;
    currentPlayerHP = levelData->playerHP;
    ResetSupply();
    uiManager->gameMenu->ActiveSegment(static_cast<int>(levelData->levelSegmentList.size()));
    UpdateEnemiesStatus();
    ShowCoinUI();
    if (levelData->currentLevelType == GameLevelData::levelType::PLAYER_CAR) uiManager->gameMenu->HideSupplyItemRoot();
    NoteVitals();
}

void GameManager::OnDestroy() { Battle::Unregister(scene(), *this); }

// Reading the level can also write it. With 10 levels, a stored 0 gives 1 and stays 0, 7 gives 7,
// and 11 gives 1 and is stored as 1, so play starts over after the last level.
int GameManager::GetCurrentLevel() {
    SettingsStore& store = Store(scene());
    int stored = store.GetInt(keys::kCurrentLevel);
    if (stored == 0) return 1;
    if (stored <= totalLevel) {
        int again = store.GetInt(keys::kCurrentLevel);
        if (again < 1) {
            // A stored number below 1 names no level: play level 1 and repair the store.
            store.SetInt(keys::kCurrentLevel, 1);
            return 1;
        }
        return again;
    }
    store.SetInt(keys::kCurrentLevel, 1);
    return 1;
}

void GameManager::LoadLevel() {
    Resources* res = scene().services().resources;
    if (!res) throw DataFault("no resources to load the level from");
    std::string path = "levels/Level" + std::to_string(GetCurrentLevel());
    GameObject* obj = res->LoadAndInstantiate(scene(), path);
    // Checked here because the rest of the class uses levelData without asking; a level without it
    // ends the loading.
    levelData = obj->GetComponent<GameLevelData>();
    if (!levelData) throw DataFault(path + " has no GameLevelData on its root");
    // The walkable mesh comes from the level's geometry, so it is built once the level exists;
    // a level that cannot have one is not played.
    std::string navError;
    // On failure the template is looked up again only to name its file in the error.
    if (!scene().System<NavWorld>().BuildNavMesh(navError))
        throw LoadError(res->LoadTemplate(path)->file, "", NavWorld::NoNavMesh(navError));
    TraceEvent(scene(), "load",
               {{"level", GetCurrentLevel()},
                {"kind", levelData->currentLevelType == GameLevelData::levelType::PLAYER_RUN ? "PLAYER_RUN" : "PLAYER_CAR"},
                {"segments", levelData->levelSegmentList.size()}});
}

// A car level gets its shooting view at once, since TapToPlay puts it straight into SHOOTING; a
// run level still has the move to its first position ahead.
void GameManager::InitCamera() {
    if (levelData->currentLevelType == GameLevelData::levelType::PLAYER_RUN)
        cameraBehavior->SwitchReady();
    else
        cameraBehavior->SwitchJeepShot();
}

// A run level goes through PLAYER_MOVING, a state in which PlayerShootingRunMode ignores touches;
// a car level can be fought from the first moment.
void GameManager::TapToPlay() {
    if (levelData->currentLevelType == GameLevelData::levelType::PLAYER_RUN) {
        SetGameState(GAME_STATE::PLAYER_MOVING);
        player->StartSpawnMove();
    } else if (levelData->currentLevelType == GameLevelData::levelType::PLAYER_CAR) {
        SetGameState(GAME_STATE::SHOOTING);
    } else {
        return;
    }
    // The enemies wake after the state has changed, so RunStarted is already true for them.
    levelData->ActiveEnemies();
    uiManager->startMenu->SetActive(false);
}

void GameManager::Update(float) {
    // While the pointer is over a button the frame ends here: the player gets neither Cover nor
    // Fire, and the state stays as it is.
    if (IsPointerOverUIObject()) return;
    if (levelData->currentLevelType == GameLevelData::levelType::PLAYER_RUN)
        PlayerShootingRunMode();
    else
        PlayerShootingCarMode();
    // The vitals are public fields, so this also catches a change made without the methods below.
    NoteVitals();
}

bool GameManager::IsPointerOverUIObject() {
    Input* input = scene().services().input;
    if (!input) return false;
    // The level's taps are handled by its widget system, which the first of these calls makes;
    // its place among the systems sets the order of a frame's early work, so it stays made here.
    scene().System<UiSystem>();
    // Over a button: some widget of a button's object takes taps, shows and holds the pointer.
    // Asked every frame, so it visits the buttons' objects rather than every widget of the scene.
    const Vec2 point = input->mousePosition();
    const Services& sv = scene().services();
    const UiLayout layout(sv.screenWidth, sv.screenHeight, sv.safeAreaInset, sv.uiScale);
    for (Component* b : scene().ComponentsOfType<Button>()) {
        const GameObject& obj = b->gameObject();
        if (!obj.activeInHierarchy()) continue;
        // Only the button's own object is searched; a widget on a child object does not count for
        // it.
        for (const auto& c : obj.components()) {
            auto* wd = ComponentCast<Widget>(c.get());
            if (wd && wd->raycastTarget && wd->isActiveAndEnabled() && wd->ScreenRect(layout, sv.screenWidth).Contains(point))
                return true;
        }
    }
    return false;
}

void GameManager::PlayerShootingRunMode() {
    Input* input = scene().services().input;
    bool held = input && input->GetMouseButton(0);
    bool released = input && input->GetMouseButtonUp(0);
    switch (currentGameState) {
        case GAME_STATE::SUPPLY: player->Cover(); break;
        case GAME_STATE::COVER:
            player->Cover();
            // Held, not newly pressed: a finger already down when COVER begins starts the shooting
            // too. Fire follows from the next frame on.
            if (held) SetGameState(GAME_STATE::SHOOTING);
            break;
        case GAME_STATE::SHOOTING:
            player->Fire();
            if (released) SetGameState(GAME_STATE::COVER);
            break;
        default: break;
    }
}

// Unlike the run mode, this only changes the state in COVER and SHOOTING and leaves the player
// alone. Shooting again takes a new press, and as a car level begins in SHOOTING, its first
// release leads to COVER.
void GameManager::PlayerShootingCarMode() {
    Input* input = scene().services().input;
    bool pressed = input && input->GetMouseButtonDown(0);
    bool released = input && input->GetMouseButtonUp(0);
    switch (currentGameState) {
        case GAME_STATE::SUPPLY: player->Cover(); break;
        case GAME_STATE::COVER:
            if (pressed) SetGameState(GAME_STATE::SHOOTING);
            break;
        case GAME_STATE::SHOOTING:
            if (released) SetGameState(GAME_STATE::COVER);
            break;
        default: break;
    }
}

void GameManager::GameWin() {
    // Set before the coroutine's wait, so that hits landing in the two seconds before the win
    // screen no longer count.
    SetGameState(GAME_STATE::WIN);
    StartCoroutine(ShowWin());
}

Routine GameManager::ShowWin() {
    cameraBehavior->SwitchWin();
    if (winEffect) winEffect->SetActive(true);
    player->WinAnimation();
    co_await WaitSeconds(2);
    uiManager->ShowWin();
    {
        // The reward and the next level are one durable write: a kill between two writes would
        // replay the level with its reward already paid.
        SettingsStore::Batch progress(Store(scene()));
        // AddBonusCoin writes to the same store the batch was opened on, so both writes belong to
        // it; the braces end the batch right after them.
        AddBonusCoin(levelData->reward);
        // Winning level 10 of 10 stores 11, which the next GetCurrentLevel turns into 1.
        Store(scene()).SetInt(keys::kCurrentLevel, GetCurrentLevel() + 1);
    }
}

void GameManager::GameOver() {
    // One loss sequence per death: a second hit at zero does not start another.
    if (lossStarted_) return;
    // Stays set until ContinuesToPlay clears it, so a revived player can lose again.
    lossStarted_ = true;
    SetGameState(GAME_STATE::DEAD);
    StartCoroutine(ShowGameOver());
}

Routine GameManager::ShowGameOver() {
    cameraBehavior->SwitchDie();
    player->DieAnimation();
    co_await WaitSeconds(2);
    uiManager->ShowLose();
}

// Brings a dead player back into SHOOTING with full hit points. The hat and the shield are not
// refilled here, and the hit points must be set before UpdatePlayerHP, which draws the bar from
// them.
void GameManager::ContinuesToPlay() {
    SetGameState(GAME_STATE::SHOOTING);
    lossStarted_ = false;
    cameraBehavior->Switch3RD();
    currentPlayerHP = playerHPMax;
    UpdatePlayerHP();
    player->Respawn();
    uiManager->HideLose();
    NoteVitals();
}

void GameManager::X5Reward() {
    AddBonusCoin(SaturatingMul(levelData->reward, 5));
    NextLevel();
}

// Passes no level number: LoadLevel takes it from the store, where ShowWin has moved it on and a
// loss has left it.
void GameManager::NextLevel() { SceneLoader::LoadScene(scene(), "main"); }

void GameManager::ShowCoinUI() { uiManager->gameMenu->SetCoinText(Store(scene()).GetInt(keys::kCoin)); }

// The sum stops at the limit of int instead of wrapping round. The coin text is not redrawn here;
// that takes a call to ShowCoinUI.
void GameManager::AddBonusCoin(int coin) {
    SettingsStore& store = Store(scene());
    store.SetInt(keys::kCoin, SaturatingAdd(coin, store.GetInt(keys::kCoin)));
}

// Segments before the current one show full, later ones empty, and the current one the share of
// its enemies already gone. With three segments, the second current and 2 of its 5 enemies left,
// the fills are 1, 0.6 and 0.
void GameManager::UpdateEnemiesStatus() {
    GameMenu& menu = *uiManager->gameMenu;
    menu.SetEnemiesTotal(levelData->currentEnemyInSegment);
    int segments = static_cast<int>(levelData->levelSegmentList.size());
    for (int i = 0; i < segments; ++i) {
        float fill;
        if (i < levelData->currentSegment) {
            fill = 1;
        } else if (i > levelData->currentSegment) {
            fill = 0;
        } else {
            int total = levelData->GetEnemiesTotalInSegment();
            // A segment without enemies counts as done rather than 0/0.
            fill = total == 0 ? 1.0f
                              : static_cast<float>(total - levelData->currentEnemyInSegment) / static_cast<float>(total);
        }
        menu.ShowProcessingInWave(i, fill);
    }
    levelData->NoteProgress();
}

// --- vitals ---

void GameManager::AddDamageToPlayer(float damage) {
    // From the win on, nothing can cost hit points any more.
    if (currentGameState == GAME_STATE::WIN) return;
    SupplyManager& supply = *supplyManager;
    // A layer that outlasts the hit takes it alone; one that is used up passes the whole hit on,
    // not just the rest. With hat 10, shield 50 and damage 15 the hat falls to -5, the shield to
    // 35, and the hit points stay untouched.
    if (supply.hasHat == 1 && currentHat > 0) {
        currentHat -= damage;
        UpdateHat();
        if (currentHat > 0) {
            NoteVitals();
            return;
        }
    }
    if (supply.hasShied == 1 && currentShield > 0) {
        currentShield -= damage;
        UpdateShield();
        if (currentShield > 0) {
            NoteVitals();
            return;
        }
    }
    // Reached only when neither hat nor shield has held, so their bar has nothing left to show.
    player->shieldBar->gameObject().SetActive(false);
    currentPlayerHP -= damage;
    if (currentPlayerHP <= 0) {
        // Kept at 0 so that the bar's fill does not go negative.
        currentPlayerHP = 0;
        GameOver();
    }
    UpdatePlayerHP();
    NoteVitals();
}

// With 100 hit points the hat gets 25 and the shield 50. Both are filled even if the player lacks
// the item; hasHat and hasShied decide later whether they count.
void GameManager::ResetSupply() {
    currentHat = 0.25f * levelData->playerHP;
    currentShield = 0.5f * levelData->playerHP;
    NoteVitals();
}

void GameManager::UpdatePlayerHP() { uiManager->gameMenu->SetPlayerHPFill(currentPlayerHP / playerHPMax); }

void GameManager::UpdateHat() {
    if (supplyManager->hasHat != 1) return;
    // The quarter must match the one in ResetSupply, so that a full hat gives 1; with a maximum of
    // 100 and 10 left the bar shows 0.4. The half in UpdateShield is tied to ResetSupply in the
    // same way.
    player->shieldBar->greenBar->fillAmount = currentHat / (0.25f * playerHPMax);
}

void GameManager::UpdateShield() {
    if (supplyManager->hasShied != 1) return;
    player->shieldBar->redBar->fillAmount = currentShield / (0.5f * playerHPMax);
}

void GameManager::CamShake() {
    // The player can switch the shake off in the settings.
    if (SettingsStore* store = scene().services().store)
        if (GameSettings::Get(*store, GameSettings::Id::CameraShake) == 0) return;
    StartCoroutine(CamShakeIE(0.5f, 0.2f));
}

Routine GameManager::CamShakeIE(float duration, float magnitude) {
    Vec3 saved = camRoot->position();
    double elapsed = 0;
    Random* random = scene().services().random;
    while (!FrameTime::Reached(elapsed, duration)) {
        float x = random ? random->Range(-1.0f, 1.0f) * magnitude : 0.0f;
        float y = random ? random->Range(-1.0f, 1.0f) * magnitude : 0.0f;
        camRoot->SetPosition({x, y, saved.z});
        // The shake is timed by summed frame time, not by a number of frames: at 60 frames a
        // second, half a second is about 30 steps.
        elapsed += scene().deltaTime();
        co_await NextFrame();
    }
    camRoot->SetPosition(saved);
}

// --- Battle ---

bool GameManager::RunStarted() const { return currentGameState != GAME_STATE::READY; }
// Not final: after DEAD, ContinuesToPlay returns to SHOOTING and this is false again.
bool GameManager::RunOver() const { return currentGameState == GAME_STATE::WIN || currentGameState == GAME_STATE::DEAD; }
// This and PlayerInCover are both false in SUPPLY and PLAYER_MOVING, which is why an explosion
// does no damage then.
bool GameManager::PlayerShooting() const { return currentGameState == GAME_STATE::SHOOTING; }
bool GameManager::PlayerInCover() const { return currentGameState == GAME_STATE::COVER; }
Vec3 GameManager::PlayerPosition() const { return player->transform().position(); }
float GameManager::CameraHeading() const {
    GameCamera* cam = camScript.Get();
    return cam ? cam->currentCamRotate : 0.0f;
}
// The level keeps the enemy points and the count, so this and the two point queries below only
// pass the call on and need levelData to be set.
void GameManager::ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint) {
    levelData->ReportEnemyDeath(enemy, claimedPoint);
}
Ref<Transform> GameManager::GetNewEnemyPoint(Ref<Transform> currentP) { return levelData->GetNewEnemyPoint(currentP); }
Ref<Transform> GameManager::FindEnemyPoint() { return levelData->FindEnemyPoint(); }
void GameManager::StartSpawnMove() { player->StartSpawnMove(); }

// Can be called as often as wished: an event goes out only if a value differs from the last one
// traced. The maximum is compared too, though the event does not carry it.
void GameManager::NoteVitals() {
    std::array<float, 4> now{currentPlayerHP, currentHat, currentShield, playerHPMax};
    if (now == lastVitals_) return;
    lastVitals_ = now;
    TraceEvent(scene(), "vitals", {{"hp", currentPlayerHP}, {"hat", currentHat}, {"shield", currentShield}});
}

RL_REGISTER_COMPONENT(GameManager) {
    t.Field("cameraBehavior", &GameManager::cameraBehavior)
        .Field("player", &GameManager::player)
        .Field("camScript", &GameManager::camScript)
        .Field("openScene", &GameManager::openScene)
        .Field("totalLevel", &GameManager::totalLevel)
        .Field("uiManager", &GameManager::uiManager)
        .Field("supplyManager", &GameManager::supplyManager)
        .Field("winEffect", &GameManager::winEffect)
        .Field("camRoot", &GameManager::camRoot)
        .Op("TapToPlay", &GameManager::TapToPlay)
        .Op("ContinuesToPlay", &GameManager::ContinuesToPlay)
        .Op("X5Reward", &GameManager::X5Reward)
        .Op("NextLevel", &GameManager::NextLevel)
        .Op("ContinuesBtn", &GameManager::ContinuesBtn)
        .Op("X5RewardBtn", &GameManager::X5RewardBtn)
        .Op("ShowCoinUI", &GameManager::ShowCoinUI)
        .Op("AddBonusCoin", &GameManager::AddBonusCoin)
        .Op("GameWin", &GameManager::GameWin)
        .Op("GameOver", &GameManager::GameOver)
        .Op("CamShake", &GameManager::CamShake)
        .Rule([](GameManager& gm, LoadContext& ctx) {
            // With 0 levels, GetCurrentLevel would set any stored level back to 1.
            if (gm.totalLevel < 1) {
                ctx.field = "totalLevel";
                ctx.Fail("must be at least 1");
            }
        });
}

}  // namespace rl
