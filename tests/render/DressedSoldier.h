// A soldier rig in a pose, dressed in a model with a held gun, for the gun and player look tests.
#pragma once

#include <string>

#include "anim/SoldierRig.h"
#include "platform/anim/Animator.h"
#include "platform/render/SkinnedParts.h"
#include "platform/scene/Scene.h"

namespace rl::test {

// Made but not woken, so a test can still place or change it.
inline SkinnedParts* DressedSoldier(Scene& scene, const std::string& pose, const std::string& model, const std::string& held) {
    GameObject* s = scene.CreateObject("Soldier");
    auto* a = s->AddComponent<Animator>();
    a->rig = {"rigs/soldier", SoldierRig()};
    a->defaultState = pose;
    auto* look = s->AddComponent<SkinnedParts>();
    look->model = model;
    look->heldModel = held;
    look->castShadow = false;
    return look;
}

}  // namespace rl::test
