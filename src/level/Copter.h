// Copter: the helicopter that brings a wave's soldiers — flies in, lowers them on its rope one per second, and flies away.
#pragma once

#include <vector>

#include "enemies/EnemyBase.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

namespace rl {

class Rope;

class Copter : public Component {
public:
    static constexpr float kRotorSpeed = 1000.0f;  // degrees per second
    static constexpr float kTailRotorSpeed = 1800.0f;
    static constexpr float kFlightSeconds = 6.0f;
    static constexpr float kSlideSeconds = 2.0f;
    static constexpr double kSoldierInterval = 1.0;
    static constexpr double kRopeAfterLast = 3.0;

    Ref<Transform> swing;
    Ref<Transform> tailRotor;  // optional: turned about its x axis, for show only
    Ref<Rope> rope;
    Ref<Transform> copStartPos;
    Ref<Transform> copStopPos;
    Ref<Transform> copLeavePos;
    float delayGen = 0;
    std::vector<Ref<EnemyBase>> enemiesList;  // soldiers riding, in the order they were attached

    void Start() override;
    void Update(float dt) override;

    // Flies in and drops the riders; called when a wave that comes by helicopter opens.
    void ActiveCop();

private:
    Routine ActiveCopIE();
    void GenEnemies();
    Routine GenEnemyIE();
    Routine MoveObject(Ref<Transform> thisTransform, Vec3 startPos, Vec3 endPos, float time);
    Routine MoveEnemy(Ref<Transform> thisTransform, Vec3 startPos, Vec3 endPos, float time);
    void Note(const char* phase);
};

}  // namespace rl
