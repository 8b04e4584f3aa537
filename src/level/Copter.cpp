/*
 * Flies a helicopter in, lets its riders slide down to the ground one by one, and flies it out
 * again. ActiveCop starts the chain: ActiveCopIE handles the delay and approach, GenEnemies the
 * rope and the drop, and GenEnemyIE the departure. Movements run as separate coroutines beside
 * these, so the phases are kept in step by waiting for matching durations, not by waiting for a
 * movement to finish. The riders come from enemiesList, which has to be filled before the drop
 * begins.
 */
#include "level/Copter.h"

#include <cmath>

#include "flow/TraceEvents.h"
#include "level/Battle.h"
#include "level/GameLevelData.h"
#include "level/Rope.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"

namespace rl {

void Copter::Start() { transform().SetPosition(copStartPos->position()); }

// The rotor turns in every state of the run, from the scene's creation on.
void Copter::Update(float dt) {
    swing->SetLocalRotation(swing->localRotation() * Quat::AngleAxis(kRotorSpeed * dt, Vec3::Up()));
    // Only the tail rotor is registered as optional, hence the test here and none for swing.
    if (tailRotor) tailRotor->SetLocalRotation(tailRotor->localRotation() * Quat::AngleAxis(kTailRotorSpeed * dt, Vec3::Right()));
}

void Copter::ActiveCop() { StartCoroutine(ActiveCopIE()); }

Routine Copter::ActiveCopIE() {
    co_await WaitSeconds(delayGen);
    // Start placed it here too, but a later approach begins wherever the last flight ended.
    transform().SetPosition(copStartPos->position());
    Note("approach");
    StartCoroutine(MoveObject(&transform(), transform().position(), copStopPos->position(), kFlightSeconds));
    // The flight started above is not awaited; this wait has the same length, so the drop begins
    // at about the time of arrival.
    co_await WaitSeconds(kFlightSeconds);
    GenEnemies();
}

void Copter::GenEnemies() {
    rope->StartGen();
    StartCoroutine(GenEnemyIE());
}

Routine Copter::GenEnemyIE() {
    rope->StartGen();
    Note("drop");
    // The riders of this drop; a wave attached meanwhile waits for the next approach.
    std::vector<Ref<EnemyBase>> riders = enemiesList;
    for (auto& rider : riders) {
        co_await WaitSeconds(kSoldierInterval);
        if (!rider) continue;  // removed while waiting (killed on board more than 3 s ago)
        Vec3 from = transform().position();
        // The slide is not awaited either, so the next rider sets off one interval later even if
        // this one is still descending. He goes straight down from the helicopter's current
        // position to height 0.
        StartCoroutine(MoveEnemy(&rider->transform(), from, {from.x, 0, from.z}, kSlideSeconds));
    }
    co_await WaitSeconds(kRopeAfterLast);
    rope->Hide();
    Note("leave");
    StartCoroutine(MoveObject(&transform(), transform().position(), copLeavePos->position(), kFlightSeconds));
    enemiesList.clear();
}

// A straight line at an even pace that ends exactly on endPos; a moving target is not followed.
Routine Copter::MoveObject(Ref<Transform> thisTransform, Vec3 startPos, Vec3 endPos, float time) {
    double elapsed = 0;
    bool arrived = false;
    do {
        elapsed += scene().deltaTime();
        if (!thisTransform) co_return;
        arrived = FrameTime::Reached(elapsed, time);
        // With a time of 4, an elapsed 1 gives a share of 0.25, so a move from 0 to 8 stands at 2.
        // The last step uses endPos itself, so a long frame cannot overshoot.
        thisTransform->SetPosition(arrived ? endPos : Lerp(startPos, endPos, static_cast<float>(elapsed / time)));
        co_await NextFrame();
    } while (!arrived);
}

// The slide down, then: a soldier killed on the way is removed, a living one starts fighting.
Routine Copter::MoveEnemy(Ref<Transform> thisTransform, Vec3 startPos, Vec3 endPos, float time) {
    double elapsed = 0;
    bool arrived = false;
    do {
        elapsed += scene().deltaTime();
        if (!thisTransform) co_return;
        arrived = FrameTime::Reached(elapsed, time);
        thisTransform->SetPosition(arrived ? endPos : Lerp(startPos, endPos, static_cast<float>(elapsed / time)));
        co_await NextFrame();
    } while (!arrived);
    // The loop waits one more frame after setting the final position, and the rider may have been
    // removed during it.
    if (!thisTransform) co_return;
    GameObject& obj = thisTransform->gameObject();
    EnemyBase* soldier = obj.GetComponent<EnemyBase>();
    if (!soldier) throw DataFault("a rider of the helicopter has no enemy controller");
    if (soldier->currentState == EnemyBase::ENEMY_STATE::Die) {
        scene().DestroyImmediate(&obj);
        co_return;
    }
    // Without a parent, he is no longer carried along when another object moves.
    thisTransform->SetParent(nullptr, true);
    soldier->Init();
    // Battle::Of throws a DataFault if the scene has no battle, so one must be registered before a
    // living rider lands.
    soldier->TargetToPatrol(Battle::Of(scene()).FindEnemyPoint());
}

void Copter::Note(const char* phase) { TraceEvent(scene(), "copter", {{"phase", phase}}); }

RL_REGISTER_COMPONENT(Copter) {
    t.Field("swing", &Copter::swing)
        .Field("tailRotor", &Copter::tailRotor)
        .Optional()
        .Field("rope", &Copter::rope)
        .Field("copStartPos", &Copter::copStartPos)
        .Field("copStopPos", &Copter::copStopPos)
        .Field("copLeavePos", &Copter::copLeavePos)
        .Field("delayGen", &Copter::delayGen)
        .Op("ActiveCop", &Copter::ActiveCop);
    t.Rule([](Copter& c, LoadContext& ctx) {
        // NaN < 0 is false, so the isfinite test is what rejects NaN; it also stops an infinite
        // delay, after which the helicopter would never come.
        if (!std::isfinite(c.delayGen) || c.delayGen < 0) {
            ctx.field = "delayGen";
            ctx.Fail("must be 0 or more");
        }
    });
}

}  // namespace rl
