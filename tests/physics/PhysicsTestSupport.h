// Small scene builders shared by the collision tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace rl::test {

inline GameObject* Place(Scene& scene, const char* name, const Vec3& position, int layer = 0) {
    GameObject* o = scene.CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    return o;
}

// Adds a component of type C to `o`, sets it up with `init` and wakes it.
template <class C, class F>
C* Attach(GameObject* o, F&& init) {
    C* c = o->AddComponent<C>();
    init(*c);
    o->scene().WakeSubtree(*o);
    return c;
}

inline BoxCollider* AddBox(Scene& scene, const char* name, const Vec3& position, const Vec3& size = Vec3::One(),
                           int layer = 0, bool trigger = false) {
    return Attach<BoxCollider>(Place(scene, name, position, layer), [&](BoxCollider& b) {
        b.size = size;
        b.isTrigger = trigger;
    });
}

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace rl::test
