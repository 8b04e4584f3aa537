// A stand-in for the run the fighters fight in: it answers their questions from plain fields and
// records what they report. Deaths and point requests go on to a level when one is given.
#pragma once

#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "level/Battle.h"
#include "level/GameLevelData.h"
#include "platform/scene/GameObject.h"

namespace rl::test {

struct FakeBattle : Battle {
    struct Death {
        std::string name;
        Ref<Transform> claimedPoint;
    };

    // What the fighters read.
    bool started = true;
    bool over = false;
    bool shooting = false;
    bool inCover = true;
    Vec3 player;
    float heading = 0;
    Ref<GameLevelData> level;  // where deaths and point requests go on to; none: they stop here

    // What they reported, in order.
    std::vector<Death> deaths;
    std::vector<float> damage;
    int shakes = 0, pointRequests = 0, statusUpdates = 0, walks = 0, wins = 0;

    bool RunStarted() const override { return started; }
    bool RunOver() const override { return over; }
    bool PlayerShooting() const override { return shooting; }
    bool PlayerInCover() const override { return inCover; }
    Vec3 PlayerPosition() const override { return player; }
    void AddDamageToPlayer(float d) override { damage.push_back(d); }
    float CameraHeading() const override { return heading; }
    void CamShake() override { ++shakes; }
    void ReportEnemyDeath(EnemyBase& enemy, Ref<Transform> claimedPoint) override {
        deaths.push_back({enemy.gameObject().name, claimedPoint});
        if (level) level->ReportEnemyDeath(enemy, claimedPoint);
    }
    Ref<Transform> GetNewEnemyPoint(Ref<Transform> currentP) override {
        ++pointRequests;
        return level ? level->GetNewEnemyPoint(currentP) : Ref<Transform>{};
    }
    Ref<Transform> FindEnemyPoint() override {
        ++pointRequests;
        return level ? level->FindEnemyPoint() : Ref<Transform>{};
    }
    void UpdateEnemiesStatus() override { ++statusUpdates; }
    void StartSpawnMove() override { ++walks; }
    void GameWin() override { ++wins; }

    int DeathsOf(const std::string& name) const {
        int n = 0;
        for (auto& d : deaths) n += d.name == name;
        return n;
    }
};

}  // namespace rl::test
