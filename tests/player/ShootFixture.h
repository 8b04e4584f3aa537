// A run of the game scene on a one-stop level without enemies: the soldier walks one step and
// waits in cover; tests then press, drag and release through the input layer frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "player/Player.h"
#include "player/ShootController.h"
#include "support/RunFixture.h"

namespace rl::test {

inline const char* kOneStopLevel = R"({
 "name": "OneStop",
 "components": [{"type": "GameLevelData", "fields": {
   "currentLevelType": "PLAYER_RUN", "reward": 10, "playerHP": 100,
   "levelSegmentList": [{"enemyWaves": [{"ref": "Wave0", "component": "EnemyWave"}]}],
   "playerPathList": [{"path": [{"ref": "Stop"}]}]}}],
 "children": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}},
    {"type": "NavMeshSource", "fields": {"walkable": true}}]},
  {"name": "Stop", "position": [0, 0, 1]},
  {"name": "Wave0", "components": [{"type": "EnemyWave", "fields": {"enemyGenPoint": [], "enemyPatrolPoint": [], "enemyModelList": []}}]}
 ]
})";

struct ShootFixture : RunFixture {
    InputScript queued;
    size_t consumed = 0;

    // Starts the one-stop level and runs until the soldier waits in cover.
    void StartInCover() {
        options.levelFile = dir.Write("OneStop.json", kOneStopLevel);
        Start("5 click PlayButton\n");
        consumed = 1;
        for (int i = 0; i < 600 && Game().currentGameState != GameManager::GAME_STATE::COVER; ++i) runner->Step();
        ASSERT_EQ(Game().currentGameState, GameManager::GAME_STATE::COVER);
    }
    GameManager& Game() { return *GameManager::instance.Checked(); }
    GameCamera& Cam() { return *Game().camScript; }
    ShootController& Gun() { return *Game().player->shootController; }

    // Queues an input action for the next frame (past actions are handed back as past ones).
    void Next(InputAction::Kind kind, float x = 0, float y = 0) {
        InputAction a;
        a.kind = kind;
        a.frame = runner->frame() + 1;
        a.x = x;
        a.y = y;
        InputScript s;
        s.actions.resize(consumed);
        for (auto& p : s.actions) p.frame = -1;
        for (auto& q : queued.actions) s.actions.push_back(q);
        s.actions.push_back(a);
        consumed = s.actions.size();
        queued.actions.clear();
        runner->SetScript(std::move(s));
    }
    // Presses where no control sits and runs that frame.
    void Press() {
        Next(InputAction::Kind::Down, 500, 420);
        runner->Step();
    }
    void Drag(float dx, float dy) {
        Next(InputAction::Kind::Move, dx, dy);
        runner->Step();
    }
    void Release() {
        Next(InputAction::Kind::Up);
        runner->Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner->Step();
    }
    // Trace lines of `event` since line `from`.
    std::vector<nlohmann::json> Events(const std::string& event, size_t from = 0) {
        auto all = Trace();
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < all.size(); ++i)
            if (all[i]["event"] == event) out.push_back(all[i]);
        return out;
    }
    size_t TraceSize() { return Trace().size(); }
};

}  // namespace rl::test
