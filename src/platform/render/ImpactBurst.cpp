/*
 * Chooses one of three effect objects by what a short ray through the mark hits, then reseeds and
 * plays the emitters beneath it. Start runs the whole path: raycast, SurfaceOf on the struck
 * object, choice of effect, seeding, playing. A miss counts as dust, and an unset effect plays
 * nothing.
 */
#include "platform/render/ImpactBurst.h"

#include <algorithm>
#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(ImpactBurst) {
    t.Field("dust", &ImpactBurst::dust).Optional()
        .Field("flesh", &ImpactBurst::flesh).Optional()
        .Field("metal", &ImpactBurst::metal).Optional()
        .Field("metalNames", &ImpactBurst::metalNames);
}

ImpactBurst::Surface ImpactBurst::SurfaceOf(const GameObject& struck, const std::vector<std::string>& metalNames) {
    // The whole parent chain is searched for a body before names are compared, so a metal-named
    // part of an animated body is still flesh.
    for (const GameObject* o = &struck; o; o = o->parent())
        if (const auto* a = o->GetComponent<Animator>(); a && a->hasBody()) return Surface::Flesh;
    for (const GameObject* o = &struck; o; o = o->parent())
        for (const std::string& name : metalNames)
            if (!name.empty() && o->name.starts_with(name)) return Surface::Metal;
    return Surface::Dust;
}

void ImpactBurst::Start() {
    // The mark sits a hair above the surface: look a little either side of it.
    const Transform& t = transform();
    RaycastHit hit;
    Surface surface = Surface::Dust;
    if (Physics::Raycast(scene(), t.position() - t.forward() * 0.15f, t.forward(), 0.3f, hit))
        surface = SurfaceOf(hit.collider->gameObject(), metalNames);
    const Ref<GameObject>& fx = surface == Surface::Flesh ? flesh : surface == Surface::Metal ? metal : dust;
    GameObject* o = fx.Get();
    if (!o) return;
    // Every mark its own burst, from where it lies.
    auto cm = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::clamp(v * 100.0f, -1e8f, 1e8f))); };
    Vec3 p = t.position();
    // Positions count in hundredths: x = -0.5 becomes -50, then wraps to unsigned. The clamp keeps
    // the float within int32 range, and equal positions give equal seeds.
    uint32_t seed = cm(p.x) * 73856093u ^ cm(p.y) * 19349663u ^ cm(p.z) * 83492791u;
    std::vector<ParticleEmitter*> emitters;
    o->GetComponentsInChildren(emitters);
    // Stepping the seed gives each emitter of the burst its own.
    for (ParticleEmitter* e : emitters) e->Reseed(seed++);
    PlayAll(*o);
}

}  // namespace rl
