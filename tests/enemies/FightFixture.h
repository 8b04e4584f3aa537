// A run of the game scene on a small level written for the test: one stop in front of the
// player, one wave of the given soldiers, and the given patrol points.
#pragma once

#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "fighting/FightLevel.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "player/Player.h"
#include "platform/scene/Scene.h"
#include "support/RunFixture.h"

namespace rl::test {

struct FightFixture : RunFixture {
    using Model = FightModel;

    // Writes the level and starts the run; the wave is not active until Activate().
    void StartLevel(const std::vector<Model>& models, const std::vector<Vec3>& points, const std::string& script = "") {
        options.levelFile = dir.Write("FightLevel.json", FightLevel(models, points).dump());
        Start(script);
    }

    Scene& scene() { return *runner->scene(); }
    GameManager& game() { return *scene().FindObjectOfType<GameManager>(); }
    GameLevelData& level() { return *game().levelData; }
    // The soldiers of the wave, in spawn order.
    std::vector<EnemyController*> Soldiers() {
        std::vector<EnemyController*> out;
        for (auto& e : level().enemyControlList)
            if (auto* s = dynamic_cast<EnemyController*>(e.Get())) out.push_back(s);
        return out;
    }
    void Activate() { level().ActiveEnemies(); }
    void Run(int frames) { runner->RunTo(runner->frame() + frames); }
    // The states one enemy went through, from the trace.
    std::vector<std::string> EnemyStates(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& e : EventsOf(Trace(), "enemy"))
            if (e["name"] == name) out.push_back(e["state"]);
        return out;
    }
};

}  // namespace rl::test
