#include "content/VehicleModels.h"

#include "content/LowPolyKit.h"
#include "content/ModelView.h"
#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {

// The paint is multiplied into the whole model, so the parts it should not colour are built
// lighter than they are meant to look: under an olive or sand paint they come out dark.
const Vec3 kPaint{0.95f, 0.95f, 0.92f};
const Vec3 kTyre{0.14f, 0.14f, 0.15f};
const Vec3 kHub{0.55f, 0.55f, 0.52f};
const Vec3 kMetal{0.28f, 0.28f, 0.3f};
const Vec3 kChassis{0.34f, 0.34f, 0.32f};
const Vec3 kGlass{0.42f, 0.58f, 0.72f};
const Vec3 kLamp{1.0f, 1.0f, 0.8f};
const Vec3 kSoot{0.05f, 0.045f, 0.04f};
const Vec3 kRust{0.33f, 0.17f, 0.08f};

// A wheel turning about x, its centre at `c`.
void Wheel(LowPolyKit& k, Vec3 c, float radius, float width) {
    Vec3 half{width * 0.5f, 0, 0};
    k.Prism(c - half, c + half, radius, 10, kTyre);
    Vec3 hub{width * 0.5f + 0.02f, 0, 0};
    k.Prism(c - hub, c + hub, radius * 0.5f, 6, kHub);
}

// The armed car in its root's frame: 2.2 wide, 1.7 high over its front, 4.2 long, the cab in
// front and an open bed behind it where the turret stands (the turret is its own view).
MeshData CarBody() {
    MeshData m;
    LowPolyKit k(m);
    k.Box({0, 0.55f, 0}, {1.9f, 0.3f, 4.0f}, kChassis);
    k.Frustum({0, 0.88f, 0}, {2.2f, 4.2f}, {2.1f, 4.0f}, 0.42f, kPaint);
    k.Frustum({0, 1.18f, 1.55f}, {2.0f, 1.1f}, {1.85f, 0.9f}, 0.2f, kPaint * 0.96f);        // bonnet
    k.Frustum({0, 1.42f, 0.5f}, {2.0f, 1.1f}, {1.72f, 0.72f}, 0.68f, kPaint * 0.9f);        // cab
    k.Box({0, 1.5f, 1.03f}, {1.56f, 0.36f, 0.08f}, kGlass);                                  // windscreen
    for (float x : {-1.0f, 1.0f}) k.Box({x * 0.93f, 1.5f, 0.5f}, {0.06f, 0.32f, 0.66f}, kGlass);
    k.Box({0, 1.79f, 0.5f}, {1.5f, 0.05f, 0.6f}, kPaint * 0.8f);                             // roof
    for (float x : {-1.0f, 1.0f}) k.Box({x * 1.02f, 1.22f, -1.15f}, {0.1f, 0.28f, 1.85f}, kPaint * 0.85f);  // bed sides
    k.Box({0, 1.22f, -2.05f}, {2.1f, 0.28f, 0.1f}, kPaint * 0.85f);                          // tailgate
    k.Box({0, 0.62f, 2.14f}, {2.16f, 0.24f, 0.12f}, kMetal);                                 // bumper
    k.Box({0, 0.98f, 2.12f}, {0.9f, 0.22f, 0.06f}, kMetal);                                  // grille
    for (float x : {-0.75f, 0.75f}) k.Box({x, 1.0f, 2.11f}, {0.26f, 0.16f, 0.06f}, kLamp);
    k.Box({0, 0.62f, -2.04f}, {2.0f, 0.2f, 0.1f}, kMetal);
    for (float x : {-1.08f, 1.08f}) {
        for (float z : {1.3f, -1.3f}) {
            Wheel(k, {x * 0.86f, 0.38f, z}, 0.38f, 0.3f);
            k.Box({x * 0.94f, 0.88f, z}, {0.16f, 0.1f, 0.95f}, kChassis);  // wheel arch lip
        }
    }
    return m;
}

// The pintle gun on its ring, in the turret's frame: the barrel ends at (0, 0.25, 1.3), where
// the car's shots leave.
MeshData CarTurret() {
    MeshData m;
    LowPolyKit k(m);
    k.Prism({0, -0.18f, 0}, {0, 0.02f, 0}, 0.42f, 10, kChassis);
    k.Prism({0, 0.02f, 0}, {0, 0.16f, 0}, 0.12f, 6, kMetal);
    k.Box({0, 0.25f, 0.05f}, {0.24f, 0.2f, 0.6f}, kMetal);                                  // receiver
    k.Prism({0, 0.25f, 0.35f}, {0, 0.25f, 1.22f}, 0.05f, 6, kMetal);                        // barrel
    k.Prism({0, 0.25f, 1.16f}, {0, 0.25f, 1.3f}, 0.08f, 6, kMetal);                         // muzzle brake
    k.Box({0.2f, 0.2f, 0.02f}, {0.16f, 0.16f, 0.28f}, {0.3f, 0.33f, 0.2f});                 // ammunition box
    k.Frustum({0, 0.42f, 0.42f}, {0.9f, 0.06f}, {0.76f, 0.06f}, 0.5f, kPaint * 0.82f);      // shield
    for (float x : {-0.08f, 0.08f}) k.Prism({x, 0.25f, -0.25f}, {x, 0.3f, -0.42f}, 0.025f, 4, kMetal);  // spade grips
    return m;
}

// Light damage, over the body: dents and scrapes, a cracked windscreen, one headlight out.
MeshData CarDamage1() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 scrape{0.3f, 0.29f, 0.27f};
    k.Box({1.11f, 0.9f, 0.6f}, {0.02f, 0.22f, 0.9f}, scrape);
    k.Box({-1.11f, 0.85f, -0.9f}, {0.02f, 0.18f, 0.7f}, scrape);
    k.Box({0.3f, 1.29f, 1.6f}, {0.6f, 0.02f, 0.4f}, scrape);
    k.Box({-0.3f, 1.5f, 1.08f}, {0.5f, 0.04f, 0.03f}, {0.75f, 0.78f, 0.8f});  // cracks
    k.Box({0.25f, 1.55f, 1.08f}, {0.04f, 0.3f, 0.03f}, {0.75f, 0.78f, 0.8f});
    k.Box({0.75f, 1.0f, 2.15f}, {0.28f, 0.18f, 0.04f}, kSoot);
    return m;
}

// Heavy damage: soot over the bonnet and cab, the windscreen gone, and flames from the engine.
MeshData CarDamage2() {
    MeshData m;
    LowPolyKit k(m);
    k.Frustum({0, 1.3f, 1.55f}, {1.9f, 1.0f}, {1.6f, 0.7f}, 0.05f, kSoot);
    k.Box({0, 1.5f, 1.08f}, {1.5f, 0.34f, 0.04f}, kSoot);
    k.Box({1.11f, 1.0f, 0.3f}, {0.02f, 0.4f, 1.6f}, kSoot);
    k.Box({-1.11f, 1.0f, 0.5f}, {0.02f, 0.4f, 1.2f}, kSoot);
    const Vec3 flame{1.0f, 0.5f, 0.1f}, core{1.0f, 0.85f, 0.3f};
    k.Prism({0, 1.3f, 1.6f}, {0.05f, 2.3f, 1.5f}, 0.32f, 5, flame, 0.0f);
    k.Prism({0.4f, 1.3f, 1.4f}, {0.5f, 1.95f, 1.3f}, 0.2f, 5, flame, 0.0f);
    k.Prism({-0.4f, 1.3f, 1.7f}, {-0.45f, 2.0f, 1.65f}, 0.22f, 5, flame, 0.0f);
    k.Prism({0, 1.32f, 1.6f}, {0, 1.85f, 1.55f}, 0.16f, 5, core, 0.0f);
    return m;
}

// The burnt-out car: sagging on bare rims, the cab caved in, all of it soot and rust.
MeshData CarWreck() {
    MeshData m;
    LowPolyKit k(m);
    const Vec3 burnt{0.1f, 0.09f, 0.08f};
    k.Box({0, 0.34f, 0}, {1.9f, 0.26f, 4.0f}, kSoot);
    k.Frustum({0, 0.66f, 0.05f}, {2.1f, 4.1f}, {1.9f, 3.8f}, 0.4f, burnt);
    k.Frustum({0, 0.94f, 1.5f}, {1.9f, 1.0f}, {1.6f, 0.8f}, 0.16f, burnt * 0.9f);
    k.Frustum({0.1f, 1.1f, 0.5f}, {1.8f, 1.0f}, {1.2f, 0.6f}, 0.36f, kSoot);  // caved-in cab
    k.Box({0.4f, 0.87f, -0.9f}, {0.7f, 0.02f, 0.9f}, kRust);
    k.Box({-1.06f, 0.7f, 0.9f}, {0.02f, 0.2f, 1.0f}, kRust);
    k.Box({-0.2f, 0.92f, 1.5f}, {0.5f, 0.02f, 0.4f}, kRust);
    for (float x : {-1.0f, 1.0f})
        for (float z : {1.3f, -1.3f}) k.Prism({x * 0.95f - 0.1f, 0.24f, z}, {x * 0.95f + 0.1f, 0.24f, z}, 0.24f, 6, kHub * 0.4f);
    // The gun left pointing down at the bed.
    k.Prism({0, 1.0f, -0.6f}, {0.3f, 0.78f, 0.5f}, 0.05f, 6, kSoot);
    return m;
}

// The player's open jeep in its root's frame: the gun stands at (0, 1.0, 0), the player behind it.
MeshData JeepBody() {
    MeshData m;
    LowPolyKit k(m);
    k.Box({0, 0.45f, 0.4f}, {1.8f, 0.26f, 3.7f}, kChassis);
    k.Frustum({0, 0.78f, 0.4f}, {2.0f, 3.8f}, {1.94f, 3.7f}, 0.44f, kPaint);               // tub
    k.Frustum({0, 1.08f, 1.62f}, {1.84f, 1.36f}, {1.7f, 1.3f}, 0.28f, kPaint * 0.94f);      // bonnet
    k.Box({0, 1.0f, 2.32f}, {1.3f, 0.3f, 0.06f}, kMetal);                                   // grille
    for (float x : {-0.62f, 0.62f}) k.Box({x, 1.02f, 2.33f}, {0.18f, 0.18f, 0.05f}, kLamp);
    k.Box({0, 1.52f, 0.88f}, {1.7f, 0.06f, 0.06f}, kMetal);                                 // folded screen frame
    k.Box({0, 1.32f, 0.88f}, {1.6f, 0.36f, 0.03f}, kGlass);
    for (float x : {-0.85f, 0.85f}) k.Box({x, 1.2f, 0.88f}, {0.06f, 0.7f, 0.06f}, kMetal);
    for (float x : {-0.5f, 0.5f}) k.Box({x, 1.12f, 0.3f}, {0.55f, 0.22f, 0.55f}, {0.2f, 0.18f, 0.14f});  // seats
    // The spare wheel on the back, low enough to keep the gunner's view clear.
    Wheel(k, {0, 0.9f, -1.62f}, 0.36f, 0.22f);
    for (float x : {-1.0f, 1.0f})
        for (float z : {1.6f, -0.8f}) {
            Wheel(k, {x * 0.92f, 0.38f, z}, 0.38f, 0.3f);
            k.Box({x * 0.98f, 0.92f, z}, {0.2f, 0.06f, 0.95f}, kPaint * 0.8f);  // fender
        }
    return m;
}

// The jeep's gun in the Gun object's frame, turning as a whole with the aim: a post, a heavy
// machine gun at 1.15 m with a shield, and a long jacketed barrel whose muzzle, at z 2.5, reaches
// into the gunner's view over the top of the gun.
MeshData JeepGun() {
    MeshData m;
    LowPolyKit k(m);
    const float y = 1.15f;
    k.Prism({0, -0.1f, 0}, {0, y - 0.12f, 0}, 0.08f, 6, kMetal);
    k.Box({0, y - 0.1f, 0}, {0.2f, 0.08f, 0.2f}, kMetal);
    k.Box({0, y, 0.1f}, {0.24f, 0.22f, 0.72f}, kMetal);                                     // receiver
    k.Prism({0, y, 0.46f}, {0, y, 1.9f}, 0.085f, 8, kMetal * 1.2f);                         // barrel jacket
    k.Prism({0, y, 1.9f}, {0, y, 2.36f}, 0.045f, 6, kMetal);
    k.Prism({0, y, 2.3f}, {0, y, 2.5f}, 0.07f, 6, kMetal);                                  // flash hider
    k.Box({0, y + 0.16f, 0.2f}, {0.05f, 0.1f, 0.05f}, kMetal);                              // rear sight
    k.Box({0, y + 0.13f, 1.85f}, {0.04f, 0.1f, 0.04f}, kMetal);                             // front sight
    k.Box({0.2f, y - 0.05f, 0.05f}, {0.16f, 0.18f, 0.3f}, {0.5f, 0.55f, 0.36f});           // ammunition box
    k.Frustum({0, y + 0.1f, 0.6f}, {0.9f, 0.05f}, {0.74f, 0.05f}, 0.5f, kPaint * 0.82f);   // shield
    for (float x : {-0.1f, 0.1f}) k.Prism({x, y, -0.26f}, {x, y + 0.06f, -0.46f}, 0.025f, 4, kMetal);  // spade grips
    return m;
}

// The helicopter in its root's frame, nose to +z: cabin, glazed nose, engine, tail boom and fins.
MeshData CopterBody() {
    MeshData m;
    LowPolyKit k(m);
    k.Frustum({0, 0.55f, 0.2f}, {1.9f, 3.0f}, {1.6f, 2.6f}, 1.5f, kPaint);                  // cabin
    k.Frustum({0, 0.5f, 2.05f}, {1.6f, 0.8f}, {1.1f, 0.5f}, 1.1f, kGlass);                  // nose glazing
    k.Frustum({0, -0.12f, 2.0f}, {1.4f, 0.8f}, {1.6f, 0.8f}, 0.16f, kPaint * 0.85f);        // chin
    for (float x : {-1.0f, 1.0f}) k.Box({x * 0.93f, 0.6f, 0.1f}, {0.05f, 0.95f, 1.3f}, {0.06f, 0.06f, 0.07f});  // open doors
    for (float x : {-1.0f, 1.0f}) k.Box({x * 0.82f, 0.92f, 1.2f}, {0.04f, 0.4f, 0.5f}, kGlass);
    k.Frustum({0, 1.48f, -0.3f}, {1.1f, 2.0f}, {0.8f, 1.5f}, 0.38f, kPaint * 0.8f);         // engine
    for (float x : {-0.4f, 0.4f}) k.Prism({x, 1.45f, -1.0f}, {x, 1.45f, -1.35f}, 0.16f, 6, kMetal);  // exhausts
    k.Prism({0, 1.45f, 0}, {0, 1.6f, 0}, 0.1f, 6, kMetal);                                  // mast
    k.Prism({0, 0.95f, -1.1f}, {0, 1.15f, -6.0f}, 0.34f, 6, kPaint * 0.88f, 0.14f);         // tail boom
    k.Frustum({0, 1.7f, -5.9f}, {0.1f, 0.8f}, {0.1f, 0.4f}, 1.2f, kPaint * 0.84f);          // fin
    k.Box({0, 1.12f, -5.1f}, {1.6f, 0.06f, 0.42f}, kPaint * 0.84f);                         // stabiliser
    k.Box({0, 0.9f, 1.3f}, {0.04f, 0.04f, 0.04f}, kLamp);
    return m;
}

MeshData CopterSkids() {
    MeshData m;
    LowPolyKit k(m);
    for (float x : {-0.9f, 0.9f}) {
        k.Prism({x, -0.35f, -1.6f}, {x, -0.35f, 1.7f}, 0.05f, 6, kMetal);
        k.Prism({x, -0.35f, 1.7f}, {x, -0.2f, 1.95f}, 0.05f, 6, kMetal);
        for (float z : {-0.9f, 0.9f}) k.Prism({x, -0.35f, z}, {x * 0.7f, 0.0f, z}, 0.04f, 6, kMetal);
    }
    return m;
}

// Four blades crossing at the hub, in the rotor's frame; the Copter turns it about y.
MeshData CopterRotor() {
    MeshData m;
    LowPolyKit k(m);
    k.Prism({0, -0.05f, 0}, {0, 0.16f, 0}, 0.2f, 8, kMetal);
    k.Box({0, 0.1f, 0}, {9.0f, 0.05f, 0.3f}, kMetal * 0.8f);
    k.Box({0, 0.1f, 0}, {0.3f, 0.05f, 9.0f}, kMetal * 0.8f);
    return m;
}

// The tail rotor, turning about x at the tip of the boom.
MeshData CopterTailRotor() {
    MeshData m;
    LowPolyKit k(m);
    k.Prism({-0.06f, 0, 0}, {0.1f, 0, 0}, 0.09f, 6, kMetal);
    k.Box({0.05f, 0, 0}, {0.04f, 1.5f, 0.14f}, kMetal * 0.8f);
    k.Box({0.05f, 0, 0}, {0.04f, 0.14f, 1.5f}, kMetal * 0.8f);
    return m;
}

}  // namespace

void VehicleModels::Register() {
    ModelLibrary::Add("car-body", [] { return ModelView::Rigid(CarBody()); });
    ModelLibrary::Add("car-turret", [] { return ModelView::Rigid(CarTurret()); });
    ModelLibrary::Add("car-damage1", [] { return ModelView::Rigid(CarDamage1()); });
    ModelLibrary::Add("car-damage2", [] { return ModelView::Rigid(CarDamage2()); });
    ModelLibrary::Add("car-wreck", [] { return ModelView::Rigid(CarWreck()); });
    ModelLibrary::Add("jeep-body", [] { return ModelView::Rigid(JeepBody()); });
    ModelLibrary::Add("jeep-gun", [] { return ModelView::Rigid(JeepGun()); });
    ModelLibrary::Add("copter-body", [] { return ModelView::Rigid(CopterBody()); });
    ModelLibrary::Add("copter-rotor", [] { return ModelView::Rigid(CopterRotor()); });
    ModelLibrary::Add("copter-tail-rotor", [] { return ModelView::Rigid(CopterTailRotor()); });
    ModelLibrary::Add("copter-skids", [] { return ModelView::Rigid(CopterSkids()); });
}

}  // namespace rl
