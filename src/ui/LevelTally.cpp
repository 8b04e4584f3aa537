/*
 * Scans the scene's enemy and car health components on each Update and adds every newly dead one
 * to a running total, remembering it so that later frames skip it.
 */
#include "ui/LevelTally.h"

#include <algorithm>

#include "health/CarHealth.h"
#include "health/EnemyHealth.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

void LevelTally::Count(BaseHealth& health) {
    if (!health.dead) return;
    for (const Ref<BaseHealth>& c : counted_)
        if (c.Get() == &health) return;
    counted_.emplace_back(&health);
    ++kills_;
}

void LevelTally::Update(float) {
    // Entries whose object is gone are dropped; kills_ keeps their count.
    std::erase_if(counted_, [](const Ref<BaseHealth>& c) { return !c.Get(); });
    for (Component* c : scene().ComponentsOfType<EnemyHealth>()) Count(*static_cast<EnemyHealth*>(c));
    for (Component* c : scene().ComponentsOfType<CarHealth>()) Count(*static_cast<CarHealth*>(c));
}

LevelTally* LevelTally::Find(Scene& scene) { return scene.FindObjectOfType<LevelTally>(true); }

RL_REGISTER_COMPONENT(LevelTally) {}

}  // namespace rl
