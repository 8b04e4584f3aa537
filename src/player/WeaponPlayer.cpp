/*
 * Holds the data of one gun, checks it on loading and starts its muzzle effect. ShootController
 * reads the placement, rate, damage and tracer from here and calls PlayMuzzleFx for a shot that
 * struck something.
 */
#include "player/WeaponPlayer.h"

#include "platform/render/ParticleEmitter.h"
#include "platform/resources/Template.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

// One burst per emitter: the object's own effect is part of the tree.
void WeaponPlayer::PlayMuzzleFx() { PlayAll(*muzzeFx); }

RL_REGISTER_COMPONENT(WeaponPlayer) {
    t.Field("weaponID", &WeaponPlayer::weaponID)
        .Field("rightHandPosition", &WeaponPlayer::rightHandPosition)
        .Field("relativeRotation", &WeaponPlayer::relativeRotation)
        .Field("muzzeFx", &WeaponPlayer::muzzeFx)
        .Field("shootRate", &WeaponPlayer::shootRate)
        .Field("bulletObj", &WeaponPlayer::bulletObj)
        .Field("damage", &WeaponPlayer::damage)
        .Field("weaponIcon", &WeaponPlayer::weaponIcon)
        .Rule([](WeaponPlayer& w, LoadContext& ctx) {
            // A gun whose countdown never runs would never fire.
            if (!(w.shootRate > 0)) {
                ctx.field = "shootRate";
                ctx.Fail("must be above 0");
            }
            // Zero is accepted, so a gun may fire without doing damage.
            if (w.damage < 0) {
                ctx.field = "damage";
                ctx.Fail("must not be negative");
            }
            // A gun without a template passes this check, but DrawShoot throws when it needs the
            // tracer.
            if (w.bulletObj) {
                bool tracer = false;
                // Types are matched by exact name and only on the root, so a further tracer type
                // derived from Projectile must be added here.
                for (auto& c : w.bulletObj.tmpl->root.components)
                    tracer = tracer || c.type->name == "Projectile" || c.type->name == "ProjectileBullet";
                if (!tracer) {
                    ctx.field = "bulletObj";
                    ctx.Fail("the tracer template's root has no Projectile");
                }
            }
        });
}

}  // namespace rl
