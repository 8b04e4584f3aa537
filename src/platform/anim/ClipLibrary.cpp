#include "platform/anim/ClipLibrary.h"

namespace rl {

namespace {

// Pitch (x) below is the one most used: negative swings a hanging limb forward, positive leans
// the torso forward. Offsets are relative to the part's rest place.
ClipLibrary BuildSoldierClips() {
    ClipLibrary lib;

    AnimationClip stand("stand", 2.0f, true);  // at ease, breathing, gun lowered
    stand.Key(kTorso, 0, {0, 0, 0}).Key(kTorso, 1.0f, {1, 0, 0}, {0, -0.01f, 0});
    stand.Key(kHead, 0, {0, 0, 0}).Key(kHead, 1.0f, {2, 0, 0});
    stand.Key(kArmL, 0, {-8, 0, -4}).Key(kArmL, 1.0f, {-10, 0, -5});
    stand.Key(kArmR, 0, {-20, 0, 4}).Key(kArmR, 1.0f, {-22, 0, 5});
    lib.Add(stand);

    AnimationClip run("run", 0.6f, true);  // legs and free arm swing opposite, body bobs
    run.Key(kTorso, 0, {10, 0, 0}).Key(kTorso, 0.15f, {12, 0, 0}, {0, 0.05f, 0});
    run.Key(kTorso, 0.3f, {10, 0, 0}).Key(kTorso, 0.45f, {12, 0, 0}, {0, 0.05f, 0});
    run.Key(kLegL, 0, {-45, 0, 0}).Key(kLegL, 0.3f, {25, 0, 0});
    run.Key(kLegR, 0, {25, 0, 0}).Key(kLegR, 0.3f, {-45, 0, 0});
    run.Key(kArmL, 0, {30, 0, -5}).Key(kArmL, 0.3f, {-40, 0, -5});
    run.Key(kArmR, 0, {-50, 0, 5}).Key(kArmR, 0.3f, {-40, 0, 5});
    run.Key(kHead, 0, {-8, 0, 0});
    lib.Add(run);

    AnimationClip rope("shengjiang", 1.2f, true);  // hanging on a rope, hand over hand
    rope.Key(kArmL, 0, {-175, 0, 0}).Key(kArmL, 0.6f, {-150, 0, 0});
    rope.Key(kArmR, 0, {-150, 0, 0}).Key(kArmR, 0.6f, {-175, 0, 0});
    rope.Key(kLegL, 0, {-25, 0, 0}).Key(kLegL, 0.6f, {-5, 0, 0});
    rope.Key(kLegR, 0, {-5, 0, 0}).Key(kLegR, 0.6f, {-25, 0, 0});
    rope.Key(kHead, 0, {-20, 0, 0});
    rope.Key(kTorso, 0, {-4, 0, 0}).Key(kTorso, 0.6f, {-4, 0, 0}, {0, 0.04f, 0});
    lib.Add(rope);

    AnimationClip hiding("hiding", 1.6f, true);  // crouched behind cover, gun at the chest
    hiding.Key(kTorso, 0, {20, 0, 0}, {0, -0.45f, 0}).Key(kTorso, 0.8f, {22, 0, 0}, {0, -0.46f, 0});
    hiding.Key(kLegL, 0, {-80, 0, 0});
    hiding.Key(kLegR, 0, {-70, 0, 0});
    hiding.Key(kArmL, 0, {-55, 25, 0});
    hiding.Key(kArmR, 0, {-60, -10, 0});
    hiding.Key(kHead, 0, {-15, 0, 0});
    lib.Add(hiding);

    AnimationClip aim("shoot_stand", 1.0f, true);  // standing up out of cover, aiming
    aim.Key(kTorso, 0, {0, -6, 0});
    aim.Key(kArmR, 0, {-90, 6, 0}).Key(kArmR, 0.5f, {-88, 6, 0});
    aim.Key(kArmL, 0, {-84, 24, 0}).Key(kArmL, 0.5f, {-82, 24, 0});
    aim.Key(kHead, 0, {4, 6, 0});
    lib.Add(aim);

    AnimationClip firing("shooting", 0.15f, true);  // aimed fire with recoil
    firing.Key(kTorso, 0, {0, -6, 0}).Key(kTorso, 0.05f, {-3, -6, 0}, {0, 0, -0.03f});
    firing.Key(kArmR, 0, {-92, 6, 0}).Key(kArmR, 0.05f, {-101, 6, 0});
    firing.Key(kArmL, 0, {-86, 24, 0}).Key(kArmL, 0.05f, {-95, 24, 0});
    firing.Key(kHead, 0, {4, 6, 0});
    lib.Add(firing);

    AnimationClip die1("die01", 0.9f, false);  // thrown onto the back
    die1.Key(kTorso, 0, {0, 0, 0}).Key(kTorso, 0.45f, {-55, 0, 0}, {0, -0.45f, -0.3f});
    die1.Key(kTorso, 0.9f, {-88, 0, 0}, {0, -0.8f, -0.6f});
    die1.Key(kArmL, 0, {-20, 0, 0}).Key(kArmL, 0.9f, {-150, 0, -30});
    die1.Key(kArmR, 0, {-20, 0, 0}).Key(kArmR, 0.9f, {-140, 0, 30});
    die1.Key(kHead, 0, {0, 0, 0}).Key(kHead, 0.9f, {-20, 15, 0});
    die1.Key(kLegL, 0, {0, 0, 0}).Key(kLegL, 0.9f, {-10, 0, -8});
    lib.Add(die1);

    AnimationClip die2("die02", 1.0f, false);  // falls forward onto the face
    die2.Key(kTorso, 0, {0, 0, 0}).Key(kTorso, 0.5f, {45, 0, 0}, {0, -0.35f, 0.1f});
    die2.Key(kTorso, 1.0f, {86, 0, 0}, {0, -0.8f, 0.5f});
    die2.Key(kArmL, 0, {-20, 0, 0}).Key(kArmL, 1.0f, {-120, 0, -20});
    die2.Key(kArmR, 0, {-20, 0, 0}).Key(kArmR, 1.0f, {-110, 0, 25});
    die2.Key(kLegR, 0, {0, 0, 0}).Key(kLegR, 1.0f, {8, 0, 0});
    die2.Key(kHead, 0, {0, 0, 0}).Key(kHead, 1.0f, {-30, -20, 0});
    lib.Add(die2);

    AnimationClip die3("die03", 1.2f, false);  // drops to the knees, then topples sideways
    die3.Key(kTorso, 0, {0, 0, 0}).Key(kTorso, 0.4f, {25, 0, 0}, {0, -0.45f, 0});
    die3.Key(kTorso, 1.2f, {10, 0, 80}, {0.3f, -0.78f, 0});
    die3.Key(kLegL, 0, {0, 0, 0}).Key(kLegL, 0.4f, {-80, 0, 0}).Key(kLegL, 1.2f, {-70, 0, 0});
    die3.Key(kLegR, 0, {0, 0, 0}).Key(kLegR, 0.4f, {-80, 0, 0}).Key(kLegR, 1.2f, {-60, 0, 0});
    die3.Key(kArmL, 0, {-20, 0, 0}).Key(kArmL, 1.2f, {-30, 0, -60});
    die3.Key(kArmR, 0, {-20, 0, 0}).Key(kArmR, 0.4f, {10, 0, 0}).Key(kArmR, 1.2f, {-10, 0, 40});
    die3.Key(kHead, 0, {0, 0, 0}).Key(kHead, 1.2f, {30, 0, -10});
    lib.Add(die3);

    AnimationClip idle("idle", 2.4f, true);  // player at the ready, looking about
    idle.Key(kTorso, 0, {3, 0, 0}).Key(kTorso, 1.2f, {3, 0, 0}, {0, -0.012f, 0});
    idle.Key(kHead, 0, {0, -6, 0}).Key(kHead, 1.2f, {0, 8, 0});
    idle.Key(kArmR, 0, {-45, 0, 0}).Key(kArmR, 1.2f, {-47, 0, 0});
    idle.Key(kArmL, 0, {-50, 22, 0}).Key(kArmL, 1.2f, {-52, 22, 0});
    lib.Add(idle);

    AnimationClip cover("cover", 1.6f, true);  // player on one knee behind cover, gun up
    cover.Key(kTorso, 0, {10, 0, 5}, {0, -0.5f, 0}).Key(kTorso, 0.8f, {12, 0, 5}, {0, -0.51f, 0});
    cover.Key(kLegL, 0, {-90, 0, 0});
    cover.Key(kLegR, 0, {-35, 0, 0});
    cover.Key(kArmR, 0, {-110, 0, 0});
    cover.Key(kArmL, 0, {-70, 30, 0});
    cover.Key(kHead, 0, {-5, 20, 0});
    lib.Add(cover);

    AnimationClip shoot("shoot", 0.2f, true);  // player firing over cover
    shoot.Key(kTorso, 0, {0, -8, 0}).Key(kTorso, 0.06f, {-2, -8, 0}, {0, 0, -0.02f});
    shoot.Key(kArmR, 0, {-90, 8, 0}).Key(kArmR, 0.06f, {-97, 8, 0});
    shoot.Key(kArmL, 0, {-88, 26, 0}).Key(kArmL, 0.06f, {-94, 26, 0});
    shoot.Key(kHead, 0, {2, 8, 0});
    lib.Add(shoot);

    AnimationClip win("win", 0.8f, true);  // arms up, bouncing
    win.Key(kTorso, 0, {-3, 0, 0}).Key(kTorso, 0.4f, {-6, 0, 0}, {0, 0.12f, 0});
    win.Key(kArmL, 0, {-170, 0, -15}).Key(kArmL, 0.4f, {-155, 0, -25});
    win.Key(kArmR, 0, {-160, 0, 15}).Key(kArmR, 0.4f, {-150, 0, 25});
    win.Key(kHead, 0, {-15, 0, 0});
    win.Key(kLegL, 0, {0, 0, -6});
    win.Key(kLegR, 0, {0, 0, 6});
    lib.Add(win);

    AnimationClip die("die", 1.0f, false);  // player slumps to the knees and forward
    die.Key(kTorso, 0, {0, 0, 0}).Key(kTorso, 0.5f, {30, 0, 0}, {0, -0.45f, 0.05f});
    die.Key(kTorso, 1.0f, {82, 0, 0}, {0, -0.72f, 0.35f});
    die.Key(kLegL, 0, {0, 0, 0}).Key(kLegL, 0.5f, {-85, 0, 0}).Key(kLegL, 1.0f, {5, 0, -4});
    die.Key(kLegR, 0, {0, 0, 0}).Key(kLegR, 0.5f, {-85, 0, 0}).Key(kLegR, 1.0f, {12, 0, 4});
    die.Key(kArmL, 0, {-20, 0, 0}).Key(kArmL, 1.0f, {-60, 0, -10});
    die.Key(kArmR, 0, {-20, 0, 0}).Key(kArmR, 1.0f, {-70, 0, 10});
    die.Key(kHead, 0, {0, 0, 0}).Key(kHead, 1.0f, {20, 0, 0});
    lib.Add(die);

    AnimationClip car("standcar", 1.4f, true);  // feet apart on a moving vehicle, both hands on a mounted gun
    car.Key(kTorso, 0, {10, 0, -2}).Key(kTorso, 0.7f, {10, 0, 2});
    car.Key(kLegL, 0, {0, 0, -12});
    car.Key(kLegR, 0, {0, 0, 12});
    car.Key(kArmL, 0, {-75, -15, 0});
    car.Key(kArmR, 0, {-75, 15, 0});
    car.Key(kHead, 0, {-6, 0, 0});
    lib.Add(car);

    return lib;
}

}  // namespace

const ClipLibrary& ClipLibrary::BuiltIn() {
    static const ClipLibrary lib = BuildSoldierClips();
    return lib;
}

void ClipLibrary::Add(AnimationClip clip) {
    for (auto& c : clips_)
        if (c.name() == clip.name()) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const AnimationClip* ClipLibrary::Find(std::string_view name) const {
    for (auto& c : clips_)
        if (c.name() == name) return &c;
    return nullptr;
}

const AnimationClip& ClipLibrary::Get(std::string_view name) const {
    if (const AnimationClip* c = Find(name)) return *c;
    if (const AnimationClip* c = Find("stand")) return *c;
    static const AnimationClip empty;
    return empty;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& c : clips_) names.push_back(c.name());
    return names;
}

}  // namespace rl
