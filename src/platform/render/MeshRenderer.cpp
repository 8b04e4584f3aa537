/*
 * Registers the fields a scene can load, rejecting a negative size, and turns the colour and
 * emission fields into a material on its first request.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/SkinnedParts.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("center", &MeshRenderer::center)
        .Field("color", &MeshRenderer::color)
        .Field("emissionColor", &MeshRenderer::emissionColor)
        .Field("emission", &MeshRenderer::emission)
        .Field("castShadow", &MeshRenderer::castShadow);
    t.Rule([](MeshRenderer& r, LoadContext& ctx) {
        if (r.size.x < 0 || r.size.y < 0 || r.size.z < 0) ctx.Fail("size: must not be negative");
    });
}

Material& MeshRenderer::material() {
    // The fields are copied once only; later edits to color, emissionColor or emission no longer
    // reach the material, and changes made to the material are not overwritten.
    if (!materialReady_) {
        materialReady_ = true;
        material_.color = color;
        material_.emissionColor = emissionColor;
        if (emission) material_.EnableKeyword("_EMISSION");
    }
    return material_;
}

Material* MeshRenderer::FindMaterial(GameObject& obj) {
    // A MeshRenderer found anywhere in this search wins over SkinnedParts, even one on `obj`
    // itself.
    if (auto* r = obj.GetComponentInChildren<MeshRenderer>(true)) return &r->material();
    if (auto* s = obj.GetComponentInChildren<SkinnedParts>(true)) return &s->material();
    return nullptr;
}

}  // namespace rl
