/*
 * Moves a tracer from the muzzle to a fixed impact point, then leaves a bullet hole and destroys
 * its own object. Init must supply the points before the first Update, which does the flying and
 * the arrival.
 */
#include "player/Projectile.h"

#include <cmath>

#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

void Projectile::Init(const Vec3& _initPos, const Vec3& _targetPos, const Vec3& _normalPos) {
    initPos_ = _initPos;
    targetPos_ = _targetPos;
    normalPos_ = _normalPos;
    transform().SetPosition(initPos_);
    finishTarget_ = false;
}

void Projectile::Update(float dt) {
    transform().SetPosition(MoveTowards(transform().position(), targetPos_, speed * dt));
    // The flag keeps the hole and the removal to a single time, even if Update runs again before
    // the object is gone.
    if (Distance(transform().position(), targetPos_) < kArrival && !finishTarget_) {
        finishTarget_ = true;
        if (bulleHole) PlaceBulletHole();
        scene().Destroy(&gameObject());
    }
}

Quat Projectile::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Dot(a, b);
    // Here the cross product and 1 + d both approach zero, leaving nothing to normalize.
    if (d < -0.999999f) {
        // Opposite directions: half a turn about any axis square to `from`.
        Vec3 axis = Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
        return Quat::AngleAxis(180.0f, axis.Normalized());
    }
    // Adding 1 to the dot product gives the half-angle directly: x onto y yields (0, 0, 1, 1),
    // normalized to 90 degrees about z.
    Vec3 c = Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// The hole faces out of the surface (its forward points in) and stays where the shot landed.
void Projectile::PlaceBulletHole() {
    Resources* res = scene().services().resources;
    if (!res) throw DataFault("no resources to create the bullet hole from");
    Quat rotation = FromToRotation({0, 0, -1}, normalPos_);
    // The small lift along the normal keeps the decal from sharing the surface's depth and
    // flickering.
    GameObject* hole = res->Instantiate(scene(), *bulleHole.tmpl, nullptr, targetPos_ + kDecalLift * normalPos_, rotation);
    scene().Destroy(hole, kDecalLife);
}

RL_REGISTER_COMPONENT(Projectile) { Projectile::Describe(t); }

}  // namespace rl
