// BaseHealth: the base of everything the player can shoot. A shot arrives as the message
// "HitCallback" carrying a DamageInfo, sent to the struck collider's object and its ancestors.
#pragma once

#include <any>
#include <string_view>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Collider;
class GameObject;

class BaseHealth : public Component {
public:
    struct DamageInfo {
        Vec3 location;
        Vec3 direction;
        float damage = 0;
        Ref<Collider> bodyPart;
        Ref<GameObject> origin;

        DamageInfo() = default;
        DamageInfo(Vec3 location_, Vec3 direction_, float damage_, Ref<Collider> bodyPart_, Ref<GameObject> origin_)
            : location(location_), direction(direction_), damage(damage_), bodyPart(bodyPart_), origin(origin_) {}
    };

    static constexpr std::string_view kHitMessage = "HitCallback";

    bool dead = false;

    // What a hit does; each kind of target decides, also what a hit on it when dead does.
    virtual void TakeDamage(Vec3 /*location*/, Vec3 /*direction*/, float /*damage*/, Ref<Collider> /*bodyPart*/,
                            Ref<GameObject> /*origin*/) {}
    void HitCallback(const DamageInfo& info);

    // Turns the "HitCallback" message into HitCallback; the argument is a DamageInfo.
    void OnMessage(std::string_view message, const std::any& arg) override;
};

using DamageInfo = BaseHealth::DamageInfo;

}  // namespace rl
