/*
 * Registers the light's fields and their limits, finds the light the scene is lit by, and reads
 * its direction from the transform.
 */
#include "platform/render/Light.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(Light) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient)
        .Field("fogColor", &Light::fogColor)
        .Field("fogDensity", &Light::fogDensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("exposure", &Light::exposure);
    t.Rule([](Light& l, LoadContext& ctx) {
        if (l.intensity < 0) ctx.Fail("intensity: must not be negative");
        // Exposure is a multiplier, so unlike intensity and fogDensity it may not be zero.
        if (l.exposure <= 0) ctx.Fail("exposure: must be positive");
        if (l.fogDensity < 0) ctx.Fail("fogDensity: must not be negative");
        if (l.shadowStrength < 0 || l.shadowStrength > 1) ctx.Fail("shadowStrength: must be between 0 and 1");
    });
}

Light* Light::Main(Scene& scene) {
    // The list is gathered anew on every call and its first usable light wins, so disabling that
    // one hands the role to the next.
    std::vector<Light*> all;
    scene.FindObjectsOfType(all);
    for (Light* l : all)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace rl
