/*
 * Counts a reload up from zero, shows it as the filled share of a circle turned to the camera's
 * heading, and switches its own object off when the time is reached. Another reload needs Init and
 * the object made active again.
 */
#include "ui/EnemyReloadBar.h"

#include "level/Battle.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameTime.h"
#include "platform/ui/Image.h"

namespace rl {

void EnemyReloadBar::Init(float time) {
    timer_ = 0;
    timerMax_ = time;
}

void EnemyReloadBar::Update(float dt) {
    Battle* battle = Battle::Find(scene());
    transform().SetRotation(Quat::Euler(0, battle ? battle->CameraHeading() : 0.0f, 0));
    timer_ += dt;
    // A reload of no length shows full at once rather than 0/0.
    redCir->fillAmount = timerMax_ > 0 ? static_cast<float>(timer_ / timerMax_) : 1.0f;
    if (FrameTime::Reached(timer_, timerMax_)) {
        timer_ = 0;
        gameObject().SetActive(false);
    }
}

RL_REGISTER_COMPONENT(EnemyReloadBar) { t.Field("redCir", &EnemyReloadBar::redCir); }

}  // namespace rl
