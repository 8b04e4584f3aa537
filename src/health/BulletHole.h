// BulletHole: a kill zone — a trigger volume that at once kills every living enemy soldier or car that enters it.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class BulletHole : public Component {
public:
    static constexpr float kBlastRadius = 4.0f;

    int destroyMask = 0;
    bool canAttack = false;  // kept with the data; nothing reads it

    void OnTriggerEnter(Collider& other) override;
    // Only enemies (soldiers, cars) are caught by the blast zone.
    bool WantsTriggerEnter(const Collider& other) const override;
    TriggerInterest triggerInterest() const override { return TriggerInterest::Tag; }
    std::string_view triggerTag() const override { return "Enemy"; }
    // An explosion around the zone that kills the soldiers within reach; cars are spared.
    void StartBoom();
};

}  // namespace rl
