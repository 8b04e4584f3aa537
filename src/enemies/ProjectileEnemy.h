// ProjectileEnemy: one enemy projectile — flies straight through its aim point and on for 10
// units, and strikes the player's soldier as a plain bullet or explodes on him.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;

class ProjectileEnemy : public Component {
public:
    static constexpr float kOvershoot = 10.0f;        // the flight line runs this far past the aim point
    static constexpr float kArrival = 0.05f;          // end of the line reached within this distance
    static constexpr float kCoverFactor = 0.2f;       // share of an explosion's damage that reaches cover
    static constexpr float kExplodedLifetime = 1.5f;  // seconds an exploded projectile stays

    float speed = 0;
    float damage = 0;
    TemplateRef bulleHole;
    Ref<GameObject> explosionEffect;
    Ref<GameObject> mesh;

    // Starts the flight at `initPos` along the line through `targetPos`.
    void Init(Vec3 initPos, Vec3 targetPos);
    void Update(float dt) override;
    void OnTriggerEnter(Collider& other) override;
    bool WantsTriggerEnter(const Collider& other) const override;
    TriggerInterest triggerInterest() const override { return TriggerInterest::Tag; }
    std::string_view triggerTag() const override { return "Player"; }

    bool isExplosive() const { return static_cast<bool>(explosionEffect); }
    const Vec3& initPos() const { return initPos_; }
    const Vec3& targetPos() const { return targetPos_; }

private:
    void Explode();
    void Strike();

    Vec3 initPos_;
    Vec3 targetPos_;
    bool finishTarget_ = false;
};

}  // namespace rl
