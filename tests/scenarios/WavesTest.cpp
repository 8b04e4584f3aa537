// Waves and the walk, end to end: a two-segment level whose enemies are training dummies that
// scripts kill, played through the headless runner.
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/EnemyBase.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "support/RunFixture.h"

using namespace rl;
using namespace rl::test;
namespace fs = std::filesystem;

namespace {

// Stands at its patrol point and dies when told to.
class TrainingDummy : public EnemyBase {
public:
    Ref<Transform> point;
    void Init() override { currentState = ENEMY_STATE::Patrol; }
    void TargetToPatrol(Ref<Transform> p) override {
        point = p;
        transform().SetPosition(p->position());
    }
    void Kill() {
        if (currentState == ENEMY_STATE::Die) return;
        currentState = ENEMY_STATE::Die;
        GameManager::instance->levelData->ReportEnemyDeath(*this, point);
        // Gone at once, so that the next call reaches the next dummy.
        scene().DestroyImmediate(&gameObject());
    }
};
RL_REGISTER_COMPONENT(TrainingDummy) {
    EnemyBase::Describe(t);
    t.Op("Kill", &TrainingDummy::Kill);
}
const bool trainingDummyRegistered = (RegisterType_TrainingDummy(TypeRegistry::Get()), true);

// The bundled resources plus the dummy template and a level that uses it.
struct WavesFixture : RunFixture {
    TempDir res;
    // With `approach`, path 0 keeps its two points and segment 0 a second wave of `wave1Models`
    // dummies (0 or 1), which the arrival opens.
    WavesFixture(int wave0Models, int patrolPoints, float delay = 1.5f, bool approach = false, int wave1Models = 1) {
        fs::copy(RIDGELINE_SOURCE_RESOURCES, res.path(), fs::copy_options::recursive);
        res.Write("templates/TrainingDummy.json", R"({"name": "Dummy", "components": [{"type": "TrainingDummy"}]})");
        nlohmann::json level = nlohmann::json::parse(std::ifstream(std::string(RIDGELINE_TEST_DATA) + "/levels/Tour.json"));
        auto model = nlohmann::json{{"enemyTemplate", {{"template", "templates/TrainingDummy"}}}, {"enemyType", "Soldier"},
                                    {"maxHP", 10}, {"moveSpeed", 2}};
        for (auto& seg : level["children"])
            if (seg["name"] == "Segment0" || seg["name"] == "Segment1") {
                auto& wave = seg["children"][0];
                auto& f = wave["components"][0]["fields"];
                int models = seg["name"] == "Segment0" ? wave0Models : 1;
                f["enemyModelList"] = nlohmann::json::array();
                f["enemyGenPoint"] = nlohmann::json::array();
                f["enemyPatrolPoint"] = nlohmann::json::array();
                f["delayGenerate"] = delay;
                std::string base = seg["name"].get<std::string>() + "/Wave0/";
                for (int i = 0; i < models; ++i) {
                    f["enemyModelList"].push_back(model);
                    wave["children"].push_back({{"name", "G" + std::to_string(i)}, {"position", {i, 0, 28}}});
                    f["enemyGenPoint"].push_back({{"ref", base + "G" + std::to_string(i)}});
                }
                int points = seg["name"] == "Segment0" ? patrolPoints : 1;
                wave["children"].erase(0);  // the old patrol point
                for (int i = 0; i < points; ++i) {
                    wave["children"].push_back({{"name", "P" + std::to_string(i)},
                                                {"position", {i * 2, 0, 25}},
                                                {"components", {{{"type", "EnemyPoint"}}}}});
                    f["enemyPatrolPoint"].push_back({{"ref", base + "P" + std::to_string(i)}});
                }
            }
        if (approach) {
            for (auto& seg : level["children"])
                if (seg["name"] == "Segment0") {
                    auto& wave = seg["children"][1];
                    auto& f = wave["components"][0]["fields"];
                    f["enemyModelList"] = nlohmann::json::array();
                    f["enemyGenPoint"] = nlohmann::json::array();
                    f["delayGenerate"] = delay;
                    if (wave1Models > 0) {
                        f["enemyModelList"].push_back(model);
                        wave["children"].push_back({{"name", "G0"}, {"position", {3, 0, 28}}});
                        f["enemyGenPoint"].push_back({{"ref", "Segment0/Wave1/G0"}});
                    }
                }
        } else {
            // Path 0 leads straight to the first stop, whose wave is active from the tap; one wave there.
            level["components"][0]["fields"]["playerPathList"][0]["path"] = {{{"ref", "Paths/Path0/P1"}}};
            level["components"][0]["fields"]["levelSegmentList"][0]["enemyWaves"].erase(1);
        }
        res.Write("levels/Level1.json", level.dump(1));
        options.resources = res.path();
    }
    GameLevelData& Level() { return *GameManager::instance->levelData; }
};

std::vector<long long> FramesOf(const std::vector<nlohmann::json>& trace, const std::string& event) {
    std::vector<long long> out;
    for (auto& j : EventsOf(trace, event)) out.push_back(j["frame"]);
    return out;
}

}  // namespace

TEST(Waves, TwoSegmentRunFromTapToWin) {
    WavesFixture f(2, 2);
    f.Start("10 call GameManager.TapToPlay\n");
    // Walk to the first stop.
    while (GameManager::instance->currentGameState != GameManager::GAME_STATE::COVER && f.runner->frame() < 1200)
        f.runner->Step();
    ASSERT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::COVER);
    EXPECT_EQ(f.Level().currentEnemyInSegment, 2);
    // Arrival through an earlier point opened wave 1, which does not exist: segment 0 has one
    // wave, so nothing more is created and the dummies of wave 0 are still there.
    EXPECT_EQ(f.Level().enemyControlList.size(), 2u);

    f.runner->CallOperation("TrainingDummy.Kill", {});
    EXPECT_EQ(f.Level().currentEnemyInSegment, 1);
    f.runner->CallOperation("TrainingDummy.Kill", {});
    // The last kill of the segment sends the soldier on at once.
    EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::PLAYER_MOVING);
    EXPECT_EQ(f.Level().currentSegment, 1);
    EXPECT_EQ(f.Level().currentWave, -1);

    // At the second stop the wave opens after its delay.
    while (GameManager::instance->currentGameState != GameManager::GAME_STATE::COVER && f.runner->frame() < 3000)
        f.runner->Step();
    long long arrival = f.runner->frame();
    auto spawnsBefore = EventsOf(f.Trace(), "spawn").size();
    while (EventsOf(f.Trace(), "spawn").size() == spawnsBefore && f.runner->frame() < arrival + 200) f.runner->Step();
    EXPECT_EQ(f.runner->frame() - arrival, 90) << "1.5 s at 60 frames per second";

    // The last kill of the level wins in the same step.
    f.runner->CallOperation("TrainingDummy.Kill", {});
    EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::WIN);
    f.runner->RunTo(f.runner->frame() + 121);
    auto trace = f.Trace();
    auto states = StatesOf(trace);
    EXPECT_EQ(states, (std::vector<std::string>{"READY", "PLAYER_MOVING", "SUPPLY", "COVER", "PLAYER_MOVING", "SUPPLY",
                                                "COVER", "WIN"}));
    EXPECT_EQ(EventsOf(trace, "death").size(), 3u);
    // The reward and the next level number are written 2 s after the win.
    auto stores = EventsOf(trace, "store");
    ASSERT_GE(stores.size(), 2u);
    EXPECT_EQ(stores[stores.size() - 2]["key"], "Coin");
    EXPECT_EQ(stores.back()["key"], "CurrentLevel");
    EXPECT_EQ(stores.back()["value"], 2);
    EXPECT_EQ(stores.back()["frame"].get<long long>() - FramesOf(trace, "state").back(), 120);
}

TEST(Waves, MoreModelsThanPatrolPointsAllGetAPoint) {
    WavesFixture f(5, 3);
    f.Start("10 call GameManager.TapToPlay\n");
    f.runner->RunTo(11);
    auto& list = f.Level().enemyControlList;
    ASSERT_EQ(list.size(), 5u);
    auto& points = f.Level().CurrentWave().enemyPatrolPoint;
    for (size_t i = 0; i < list.size(); ++i) {
        auto* dummy = dynamic_cast<TrainingDummy*>(list[i].Get());
        ASSERT_NE(dummy, nullptr);
        ASSERT_TRUE(dummy->point);
        if (i < 3) {
            EXPECT_EQ(dummy->point.Get(), points[i].Get()) << "enemy " << i << " takes point " << i;
        }
        bool known = false;
        for (auto& p : points) known = known || p.Get() == dummy->point.Get();
        EXPECT_TRUE(known);
    }
}

TEST(Waves, ProgressFillsAndTheSupplyPickDoesNotOpenAWave) {
    WavesFixture f(4, 4);
    f.Start("10 call GameManager.TapToPlay\n");
    while (GameManager::instance->currentGameState != GameManager::GAME_STATE::COVER && f.runner->frame() < 1200)
        f.runner->Step();
    for (int i = 0; i < 3; ++i) f.runner->CallOperation("TrainingDummy.Kill", {});
    EXPECT_EQ(f.Level().currentEnemyInSegment, 1);
    // A supply taken at the stop reloads the supplies but leaves the counter and the waves alone.
    int waveBefore = f.Level().currentWave;
    f.runner->CallOperation("GameMenu.GetShield", {});
    EXPECT_EQ(f.Level().currentEnemyInSegment, 1);
    EXPECT_EQ(f.Level().currentWave, waveBefore);
    EXPECT_EQ(f.Level().currentSegment, 0);
    // With 1 of 4 left the current marker is 0.75, later ones 0.
    auto* menu = f.runner->scene()->FindByName("Segment0");
    ASSERT_NE(menu, nullptr);
    GameManager::instance->UpdateEnemiesStatus();
    auto fillOf = [&](const char* name) {
        return f.runner->scene()->FindByName(name)->transform().Find("Fill")->gameObject().GetComponent<Image>()->fillAmount;
    };
    EXPECT_FLOAT_EQ(fillOf("Segment0"), 0.75f);
    EXPECT_FLOAT_EQ(fillOf("Segment1"), 0.0f);
}

TEST(Waves, KillingTheLastEnemyWhileTheNextWaveIsOnItsWaySkipsNothing) {
    WavesFixture f(1, 1, 1.5f, true);
    f.Start("10 call GameManager.TapToPlay\n");
    while (GameManager::instance->currentGameState != GameManager::GAME_STATE::COVER && f.runner->frame() < 1200)
        f.runner->Step();
    ASSERT_EQ(f.Level().currentWave, 1) << "the arrival opened wave 1";
    // Wave 0's dummy dies before wave 1 arrives: the level waits for wave 1 instead of moving on.
    f.runner->CallOperation("TrainingDummy.Kill", {});
    EXPECT_EQ(f.Level().currentSegment, 0);
    EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::COVER);
    f.runner->RunTo(f.runner->frame() + 91);
    EXPECT_EQ(f.Level().enemyControlList.size(), 1u) << "wave 1 came";
    f.runner->CallOperation("TrainingDummy.Kill", {});
    EXPECT_EQ(f.Level().currentSegment, 1);
    EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::PLAYER_MOVING);
}

// A wave that creates nobody does not stall the level: once its delay has passed, the level goes
// on as if its last enemy had died; survivors of the earlier wave are still fought first.
TEST(Waves, AWaveThatBringsNobodyMovesOnAfterItsDelay) {
    for (bool survivor : {false, true}) {
        SCOPED_TRACE(survivor ? "wave 0 still alive when it comes" : "wave 0 dead before it comes");
        WavesFixture f(1, 1, 1.5f, true, 0);
        f.Start("10 call GameManager.TapToPlay\n");
        while (GameManager::instance->currentGameState != GameManager::GAME_STATE::COVER && f.runner->frame() < 1200)
            f.runner->Step();
        ASSERT_EQ(f.Level().currentWave, 1) << "the arrival opened the empty wave 1";
        long long arrival = f.runner->frame();
        if (!survivor) f.runner->CallOperation("TrainingDummy.Kill", {});
        f.runner->RunTo(arrival + 89);
        EXPECT_EQ(f.Level().currentSegment, 0) << "not before the wave's delay";
        f.runner->RunTo(arrival + 91);
        if (survivor) {
            EXPECT_EQ(f.Level().currentSegment, 0);
            EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::COVER);
            f.runner->CallOperation("TrainingDummy.Kill", {});
        }
        EXPECT_EQ(f.Level().currentSegment, 1);
        EXPECT_EQ(GameManager::instance->currentGameState, GameManager::GAME_STATE::PLAYER_MOVING);
    }
}
