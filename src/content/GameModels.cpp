#include "content/GameModels.h"

#include "content/GunModels.h"
#include "content/LowPolyKit.h"
#include "content/PropModels.h"
#include "content/VehicleModels.h"
#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {

// The look of one kind of soldier. Every mesh is in its bone's frame as the soldier rig places
// the joints (rigs/soldier.json): torso from the hips up (0..0.6), head from the neck, arms
// hanging from the shoulders to the hand at -0.6, legs from the hips to the sole at -0.95, and
// the gun held at the hand along -y with its top towards +z.
enum class Headgear { Helmet, BoonieHat, Beret };
enum class Weapon { Rifle, ScopedRifle, Launcher, None };

struct Outfit {
    Vec3 uniform, vest, trousers, headgear, boots, gloves;
    Headgear hat;
    Weapon weapon;
};

const Vec3 kSkin{0.80f, 0.62f, 0.48f};
const Vec3 kGunMetal{0.11f, 0.11f, 0.12f};
const Vec3 kBelt{0.16f, 0.13f, 0.09f};

MeshData Torso(const Outfit& o) {
    MeshData m;
    LowPolyKit k(m);
    k.Box({0, 0.04f, 0}, {0.4f, 0.14f, 0.24f}, kBelt);
    k.Frustum({0, 0.32f, 0}, {0.36f, 0.21f}, {0.46f, 0.25f}, 0.52f, o.uniform);
    // The vest sits proud of the chest and back, with pouches in front.
    k.Frustum({0, 0.34f, 0}, {0.4f, 0.28f}, {0.44f, 0.3f}, 0.34f, o.vest);
    for (float x : {-0.12f, 0.0f, 0.12f}) k.Box({x, 0.24f, 0.16f}, {0.09f, 0.1f, 0.05f}, o.vest * 0.8f);
    k.Prism({0, 0.56f, 0}, {0, 0.64f, 0}, 0.07f, 6, kSkin);
    if (o.weapon == Weapon::Launcher) {
        // The launcher rides on the right shoulder, pointing ahead, its red warhead in front.
        const Vec3 tube{0.32f, 0.4f, 0.24f};
        k.Prism({0.24f, 0.66f, -0.5f}, {0.24f, 0.66f, 0.45f}, 0.085f, 8, tube);
        k.Prism({0.24f, 0.66f, 0.45f}, {0.24f, 0.66f, 0.72f}, 0.07f, 8, {0.78f, 0.14f, 0.08f}, 0.0f);
        k.Box({0.24f, 0.56f, 0.08f}, {0.05f, 0.14f, 0.06f}, kGunMetal);
        k.Box({0.24f, 0.76f, 0.0f}, {0.04f, 0.08f, 0.1f}, kGunMetal);
    }
    return m;
}

MeshData Head(const Outfit& o) {
    MeshData m;
    LowPolyKit k(m);
    k.Frustum({0, 0.13f, 0.01f}, {0.18f, 0.2f}, {0.21f, 0.23f}, 0.24f, kSkin);
    k.Box({0, 0.12f, 0.12f}, {0.05f, 0.06f, 0.05f}, kSkin * 0.9f);  // nose
    switch (o.hat) {
        case Headgear::Helmet:
            k.Lathe({0, 0.16f, 0.01f}, {{0.165f, 0}, {0.17f, 0.05f}, {0.15f, 0.12f}, {0.09f, 0.17f}, {0, 0.185f}}, 8, o.headgear);
            k.Box({0, 0.05f, 0.115f}, {0.16f, 0.025f, 0.02f}, kBelt);  // chin strap seen from the front
            break;
        case Headgear::BoonieHat:
            // A wide floppy brim and a low crown: the sniper's round, flat head.
            k.Lathe({0, 0.2f, 0.01f}, {{0.26f, 0}, {0.27f, 0.02f}, {0.13f, 0.03f}, {0.12f, 0.11f}, {0, 0.12f}}, 8, o.headgear);
            k.Box({0, 0.16f, 0.12f}, {0.16f, 0.03f, 0.02f}, {0.1f, 0.1f, 0.1f});  // goggles' strap
            break;
        case Headgear::Beret:
            k.Lathe({0.02f, 0.22f, 0}, {{0.13f, 0}, {0.15f, 0.04f}, {0.1f, 0.08f}, {0, 0.09f}}, 8, o.headgear);
            break;
    }
    return m;
}

MeshData Arm(const Outfit& o) {
    MeshData m;
    LowPolyKit k(m);
    k.Box({0, -0.02f, 0}, {0.15f, 0.1f, 0.16f}, o.vest);  // shoulder pad
    k.Frustum({0, -0.17f, 0}, {0.1f, 0.1f}, {0.13f, 0.13f}, 0.3f, o.uniform);
    k.Frustum({0, -0.42f, 0}, {0.09f, 0.09f}, {0.11f, 0.11f}, 0.22f, o.uniform * 0.92f);
    k.Box({0, -0.57f, 0.01f}, {0.09f, 0.1f, 0.11f}, o.gloves);
    return m;
}

MeshData Leg(const Outfit& o) {
    MeshData m;
    LowPolyKit k(m);
    k.Frustum({0, -0.24f, 0}, {0.14f, 0.15f}, {0.18f, 0.19f}, 0.48f, o.trousers);
    k.Box({0, -0.5f, 0.07f}, {0.13f, 0.1f, 0.05f}, o.vest);  // knee pad
    k.Frustum({0, -0.66f, 0}, {0.12f, 0.13f}, {0.14f, 0.15f}, 0.34f, o.trousers * 0.92f);
    k.Box({0, -0.89f, 0.05f}, {0.14f, 0.12f, 0.27f}, o.boots);
    return m;
}

MeshData Gun(const Outfit& o) {
    MeshData m;
    LowPolyKit k(m);
    switch (o.weapon) {
        case Weapon::Rifle:
            return GunModels::Mesh(0);
        case Weapon::ScopedRifle:
            return GunModels::Mesh(3);
        case Weapon::Launcher:  // the grip and trigger the shoulder tube is fired with
            k.Box({0, -0.05f, 0.02f}, {0.04f, 0.12f, 0.05f}, kGunMetal);
            break;
        case Weapon::None:  // the player's gun in hand comes from SkinnedParts.heldModel
            break;
    }
    return m;
}

Model Soldier(const Outfit& o) {
    Model model;
    MeshData arm = Arm(o), leg = Leg(o);
    model.parts = {{"torso", Torso(o)}, {"head", Head(o)}, {"armL", arm}, {"armR", arm}, {"legL", leg}, {"legR", leg},
                   {"gun", Gun(o)}};
    return model;
}

}  // namespace

void GameModels::Register() {
    static const bool done = [] {
        GunModels::Register();
        const Vec3 boots{0.12f, 0.1f, 0.08f};
        // Riflemen in olive, snipers in grey-khaki with a wide hat, rocket soldiers in dark grey
        // with a red beret; the player in blue.
        ModelLibrary::Add("soldier-rifleman", [boots] {
            return Soldier({{0.36f, 0.42f, 0.24f}, {0.26f, 0.29f, 0.18f}, {0.3f, 0.33f, 0.21f}, {0.3f, 0.36f, 0.2f}, boots,
                            {0.16f, 0.14f, 0.1f}, Headgear::Helmet, Weapon::Rifle});
        });
        ModelLibrary::Add("soldier-sniper", [boots] {
            return Soldier({{0.52f, 0.5f, 0.42f}, {0.4f, 0.38f, 0.3f}, {0.44f, 0.42f, 0.34f}, {0.46f, 0.44f, 0.32f}, boots,
                            {0.3f, 0.28f, 0.22f}, Headgear::BoonieHat, Weapon::ScopedRifle});
        });
        ModelLibrary::Add("soldier-rocket", [boots] {
            return Soldier({{0.2f, 0.21f, 0.23f}, {0.13f, 0.13f, 0.14f}, {0.17f, 0.18f, 0.2f}, {0.7f, 0.1f, 0.08f}, boots,
                            {0.1f, 0.1f, 0.1f}, Headgear::Beret, Weapon::Launcher});
        });
        ModelLibrary::Add("soldier-player", [boots] {
            return Soldier({{0.2f, 0.34f, 0.56f}, {0.14f, 0.2f, 0.3f}, {0.16f, 0.19f, 0.26f}, {0.22f, 0.3f, 0.42f}, boots,
                            {0.1f, 0.1f, 0.12f}, Headgear::Helmet, Weapon::None});
        });
        VehicleModels::Register(), PropModels::Register();
        return true;
    }();
    (void)done;
}

}  // namespace rl
