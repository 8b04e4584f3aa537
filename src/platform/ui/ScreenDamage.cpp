/*
 * Keeps a flash intensity that hits set and time drains linearly to zero.
 */
#include "platform/ui/ScreenDamage.h"

#include <algorithm>

#include "platform/resources/TypeRegistry.h"

namespace rl {

void ScreenDamage::Flash(int amount) {
    lastAmount_ = amount;
    ++flashCount_;
    // Replaces the current intensity: 10 gives 0.5, 2 is raised to 0.2, 40 is capped at 1.
    intensity_ = std::clamp(static_cast<float>(amount) / 20.0f, 0.2f, 1.0f);
}

void ScreenDamage::Update(float dt) {
    if (intensity_ > 0) intensity_ = std::max(0.0f, intensity_ - dt / std::max(fadeSeconds, 1e-3f));
}

RL_REGISTER_COMPONENT(ScreenDamage) { t.Field("fadeSeconds", &ScreenDamage::fadeSeconds).Op("Flash", &ScreenDamage::Flash); }

}  // namespace rl
