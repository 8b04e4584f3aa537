// Projectile: the tracer the player sees for a shot that struck something — flies straight to
// the impact point, leaves a short-lived bullet hole there and disappears. It deals no damage.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace rl {

class Projectile : public Component {
public:
    static constexpr float kArrival = 0.05f;
    static constexpr float kDecalLift = 0.01f;
    static constexpr float kDecalLife = 2.0f;

    float speed = 0;
    TemplateRef bulleHole;

    // Called by the gun right after it placed the tracer at the muzzle, turned to the impact point.
    void Init(const Vec3& _initPos, const Vec3& _targetPos, const Vec3& _normalPos);
    void Update(float dt) override;

    bool finishTarget() const { return finishTarget_; }

    // The shortest rotation that turns `from` onto `to` (both need not be unit).
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    // Fields and rules shared by every tracer type.
    template <class C>
    static void Describe(TypeBuilder<C>& t) {
        t.Field("speed", &Projectile::speed).Field("bulleHole", &Projectile::bulleHole).Rule([](C& p, LoadContext& ctx) {
            // A tracer that does not move never arrives and is never removed.
            if (!(p.speed > 0)) {
                ctx.field = "speed";
                ctx.Fail("must be above 0");
            }
        });
    }

private:
    void PlaceBulletHole();

    Vec3 initPos_;
    Vec3 targetPos_;
    Vec3 normalPos_;
    bool finishTarget_ = false;
};

}  // namespace rl
