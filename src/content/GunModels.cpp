#include "content/GunModels.h"

#include "content/LowPolyKit.h"
#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {

// Points are (across, along, up) in the gun bone's frame: y runs back from the muzzle (-y) past
// the grip at the origin to the butt (+y); z is up. Each gun is told apart by its side outline:
// length, magazine, scope, barrels and tube.
const Vec3 kMetal{0.11f, 0.11f, 0.12f};
const Vec3 kPolymer{0.2f, 0.19f, 0.17f};
const Vec3 kWood{0.38f, 0.23f, 0.12f};
const Vec3 kOlive{0.3f, 0.34f, 0.2f};
const Vec3 kWarhead{0.72f, 0.16f, 0.08f};

void Grip(LowPolyKit& k, Vec3 color) { k.Box({0, 0.01f, -0.02f}, {0.04f, 0.05f, 0.1f}, color); }

void Rifle(LowPolyKit& k) {
    k.Box({0, 0.17f, 0.04f}, {0.05f, 0.26f, 0.09f}, kPolymer);   // stock
    k.Box({0, -0.1f, 0.06f}, {0.06f, 0.3f, 0.08f}, kMetal);      // receiver
    k.Box({0, -0.32f, 0.06f}, {0.065f, 0.16f, 0.07f}, kPolymer);  // handguard
    k.Prism({0, -0.4f, 0.07f}, {0, -0.62f, 0.07f}, 0.014f, 6, kMetal);
    k.Box({0, -0.52f, 0.105f}, {0.015f, 0.02f, 0.05f}, kMetal);   // front sight
    k.Box({0, -0.02f, 0.115f}, {0.03f, 0.08f, 0.03f}, kMetal);    // rear sight
    // A curved magazine: two blocks, the lower one further forward.
    k.Box({0, -0.13f, -0.03f}, {0.04f, 0.07f, 0.1f}, kMetal);
    k.Box({0, -0.16f, -0.1f}, {0.04f, 0.07f, 0.06f}, kMetal);
    Grip(k, kPolymer);
}

void Smg(LowPolyKit& k) {
    k.Box({0, -0.06f, 0.05f}, {0.055f, 0.24f, 0.08f}, kMetal);
    k.Prism({0, -0.18f, 0.06f}, {0, -0.3f, 0.06f}, 0.016f, 6, kMetal);
    k.Box({0, -0.09f, -0.08f}, {0.035f, 0.045f, 0.2f}, kMetal);  // long straight magazine ahead of the grip
    // A folding wire stock: two rails and a butt plate.
    k.Box({0, 0.14f, 0.075f}, {0.02f, 0.18f, 0.015f}, kMetal);
    k.Box({0, 0.14f, 0.015f}, {0.02f, 0.18f, 0.015f}, kMetal);
    k.Box({0, 0.235f, 0.045f}, {0.04f, 0.015f, 0.08f}, kMetal);
    Grip(k, kPolymer);
}

void Shotgun(LowPolyKit& k) {
    k.Frustum({0, 0.2f, 0.03f}, {0.05f, 0.06f}, {0.055f, 0.11f}, 0.3f, kWood);  // stock widening to the butt
    k.Box({0, -0.04f, 0.05f}, {0.06f, 0.18f, 0.08f}, kMetal);
    // A thick barrel over the magazine tube, and the wooden pump around the tube.
    k.Prism({0, -0.13f, 0.08f}, {0, -0.7f, 0.08f}, 0.022f, 8, kMetal);
    k.Prism({0, -0.13f, 0.035f}, {0, -0.62f, 0.035f}, 0.02f, 8, kMetal);
    k.Box({0, -0.36f, 0.04f}, {0.07f, 0.18f, 0.07f}, kWood);
    Grip(k, kWood);
}

void Sniper(LowPolyKit& k) {
    k.Box({0, 0.22f, 0.02f}, {0.055f, 0.3f, 0.1f}, kWood);
    k.Box({0, 0.18f, 0.085f}, {0.045f, 0.14f, 0.03f}, kWood);  // cheek rest
    k.Box({0, -0.08f, 0.06f}, {0.06f, 0.3f, 0.07f}, kMetal);
    k.Box({0, -0.33f, 0.05f}, {0.055f, 0.22f, 0.06f}, kWood);  // fore-end
    k.Prism({0, -0.23f, 0.07f}, {0, -1.0f, 0.07f}, 0.015f, 6, kMetal);
    k.Box({0, -0.99f, 0.07f}, {0.035f, 0.05f, 0.035f}, kMetal);  // muzzle brake
    // The scope on two mounts, wider at the objective.
    k.Prism({0, 0.04f, 0.16f}, {0, -0.28f, 0.16f}, 0.028f, 8, kMetal);
    k.Prism({0, -0.28f, 0.16f}, {0, -0.35f, 0.16f}, 0.042f, 8, kMetal);
    k.Prism({0, 0.04f, 0.16f}, {0, 0.09f, 0.16f}, 0.036f, 8, kMetal);
    for (float y : {-0.04f, -0.2f}) k.Box({0, y, 0.115f}, {0.02f, 0.03f, 0.04f}, kMetal);
    k.Box({0, -0.09f, -0.01f}, {0.035f, 0.06f, 0.06f}, kMetal);  // short box magazine
    Grip(k, kWood);
}

void MachineGun(LowPolyKit& k) {
    k.Box({0, 0.2f, 0.03f}, {0.06f, 0.26f, 0.11f}, kPolymer);
    k.Box({0, -0.1f, 0.06f}, {0.09f, 0.34f, 0.12f}, kMetal);  // heavy receiver
    k.Box({0, -0.2f, 0.165f}, {0.02f, 0.14f, 0.02f}, kMetal);  // carry handle on two posts
    for (float y : {-0.14f, -0.26f}) k.Box({0, y, 0.135f}, {0.02f, 0.02f, 0.05f}, kMetal);
    k.Prism({0, -0.27f, 0.07f}, {0, -0.56f, 0.07f}, 0.035f, 8, kMetal);  // barrel jacket
    k.Prism({0, -0.56f, 0.07f}, {0, -0.82f, 0.07f}, 0.018f, 6, kMetal);
    k.Box({0, -0.1f, -0.07f}, {0.1f, 0.15f, 0.14f}, kOlive);  // ammunition box under the receiver
    // Bipod legs splayed down and forward.
    for (float x : {-1.0f, 1.0f}) k.Prism({0, -0.62f, 0.05f}, {0.07f * x, -0.72f, -0.17f}, 0.01f, 4, kMetal);
    Grip(k, kPolymer);
}

void Launcher(LowPolyKit& k) {
    k.Prism({0, 0.45f, 0.1f}, {0, -0.55f, 0.1f}, 0.06f, 10, kOlive);  // the tube over the hand
    k.Prism({0, 0.45f, 0.1f}, {0, 0.53f, 0.1f}, 0.06f, 10, kOlive, 0.078f);  // rear flare
    k.Prism({0, -0.55f, 0.1f}, {0, -0.66f, 0.1f}, 0.075f, 10, kWarhead, 0.05f);
    k.Prism({0, -0.66f, 0.1f}, {0, -0.8f, 0.1f}, 0.05f, 10, kWarhead, 0.0f);
    k.Box({0, -0.12f, 0.19f}, {0.03f, 0.07f, 0.06f}, kMetal);  // sight
    k.Box({0, -0.22f, 0.0f}, {0.035f, 0.05f, 0.1f}, kMetal);   // fore grip
    Grip(k, kMetal);
}

}  // namespace

MeshData GunModels::Mesh(int number) {
    using Build = void (*)(LowPolyKit&);
    static constexpr Build kBuild[] = {Rifle, Smg, Shotgun, Sniper, MachineGun, Launcher};
    static_assert(std::size(kBuild) == kGuns.size());
    MeshData m;
    if (number < 0 || number >= static_cast<int>(kGuns.size())) return m;
    LowPolyKit k(m);
    kBuild[number](k);
    return m;
}

void GunModels::Register() {
    static const bool done = [] {
        for (size_t i = 0; i < kGuns.size(); ++i)
            ModelLibrary::Add(std::string(kGuns[i]), [i] {
                Model model;
                model.parts = {{"gun", Mesh(static_cast<int>(i))}};
                return model;
            });
        return true;
    }();
    (void)done;
}

}  // namespace rl
