/*
 * Unpacks a hit message into the virtual TakeDamage, so each derived class supplies only its own
 * reaction.
 */
#include "health/BaseHealth.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace rl {

void BaseHealth::HitCallback(const DamageInfo& info) {
    TakeDamage(info.location, info.direction, info.damage, info.bodyPart, info.origin);
}

void BaseHealth::OnMessage(std::string_view message, const std::any& arg) {
    if (message != kHitMessage) return;
    // The pointer form of any_cast gives null for any other payload type, so a mismatched argument
    // is ignored rather than throwing.
    if (const auto* info = std::any_cast<DamageInfo>(&arg)) HitCallback(*info);
}

}  // namespace rl
