// GameLevelData: the level template's root component — kind, reward, hit points, segments with
// their waves, the player's paths — and the level's progression through segments and waves.
#pragma once

#include <array>
#include <string_view>
#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "level/EnemyWave.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

namespace rl {

class GameLevelData : public Component {
public:
    enum class levelType { PLAYER_RUN = 0, PLAYER_CAR = 1 };

    struct LevelSegment {
        std::vector<Ref<EnemyWave>> enemyWaves;
        template <class F>
        static void Describe(F& f) {
            f.Field("enemyWaves", &LevelSegment::enemyWaves);
        }
    };
    struct PlayerPatrolPath {
        std::vector<Ref<Transform>> path;
        template <class F>
        static void Describe(F& f) {
            f.Field("path", &PlayerPatrolPath::path);
        }
    };

    levelType currentLevelType = levelType::PLAYER_RUN;
    int reward = 0;
    float playerHP = 0;
    std::vector<LevelSegment> levelSegmentList;
    Ref<Transform> copters;
    int currentWave = 0;
    int currentSegment = 0;
    int currentEnemyInSegment = 0;
    std::vector<PlayerPatrolPath> playerPathList;
    int currentPlayerPath = 0;
    std::vector<Ref<EnemyBase>> enemyControlList;
    Ref<Transform> playerCar;
    // The look the level is played in: themes/<theme>.json (sky, light, terrain); empty keeps the scene's own.
    std::string theme;
    // Places in the navigation crowd while the level is played; 0 sizes it from the level
    // (CrowdCapacity). Soldiers beyond it would wait at their spawn points.
    int crowdCapacity = 0;
    static constexpr int kMaxCrowdCapacity = 4096;

    // The crowd's size for this level: crowdCapacity when set, else room for every soldier of its
    // waves beside the player.
    int CrowdCapacity() const;
    // Sizes the scene's crowd before the level's navigation mesh is built when the scene already
    // navigates; Init sizes it again before the first enemies join (the crowd is made anew if the
    // figure changed). Neither creates navigation: systems run in the order they were created.
    void Awake() override;

    // Resets the counters, sizes the crowd and creates the first wave's enemies (inactive until
    // the run starts).
    void Init();

    int GetEnemiesTotalInSegment();
    void GenEnemies();
    void ActiveEnemies();
    void ActiveNextWave();
    Ref<Transform> GetNewEnemyPoint(Ref<Transform> currentP);
    Ref<Transform> FindEnemyPoint();

    // The death report every enemy makes once: frees its claimed patrol point (if any), leaves
    // enemyControlList, lowers the segment's counter, refreshes the display, and opens the next
    // wave when nobody is left.
    void ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint);

    // The wave that is current now (checked: a bad index is a data fault).
    EnemyWave& CurrentWave();
    // Records the progression counters in the trace when any of them changed.
    void NoteProgress();
    void LateUpdate(float dt) override;

    // The rules a level template must meet; run when the template is loaded.
    static void Validate(GameLevelData& level, LoadContext& ctx);
    // A file loaded as a level must carry GameLevelData on its root; throws LoadError otherwise.
    static void RequireOnRoot(const Template& level);

private:
    Routine GenWaveDelay();

    int pendingWaves_ = 0;  // waves opened whose enemies are not created yet
    bool noted_ = false;
    std::array<int, 4> lastNoted_{};
};

template <>
struct EnumNames<GameLevelData::levelType> {
    static constexpr std::array<std::string_view, 2> names{"PLAYER_RUN", "PLAYER_CAR"};
};

}  // namespace rl
