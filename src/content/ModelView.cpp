/*
 * Registers the component's fields and load checks, then draws the named model on a one-bone body
 * and keeps its colour up to date. Awake builds the animator and the look, remembers the look's
 * material, and takes its first paint from the scene's stage, or the default paints without one.
 * Repaint stores the paint and Refresh multiplies it into the tint. A view that replaced a
 * renderer also refreshes every frame, so that renderer's colour still shows.
 */
#include "content/ModelView.h"

#include <array>
#include <string_view>

#include "content/ThemeStage.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedParts.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

template <>
struct EnumNames<ModelView::Paint> {
    // Kept in the order of the enumerators: None, Vehicle, Prop.
    static constexpr std::array<std::string_view, 3> names{"None", "Vehicle", "Prop"};
};

RL_REGISTER_COMPONENT(ModelView) {
    t.Field("model", &ModelView::model)
        .Field("tint", &ModelView::tint)
        .Field("paint", &ModelView::paint)
        .Field("castShadow", &ModelView::castShadow)
        .Field("fitRenderer", &ModelView::fitRenderer)
        .Field("designSize", &ModelView::designSize)
        .Field("designColor", &ModelView::designColor);
    t.Rule([](ModelView& v, LoadContext& ctx) {
        if (!ModelLibrary::Has(v.model)) {
            ctx.field = "model";
            ctx.Fail("no model called \"" + v.model.substr(0, 60) + "\"");
        }
        // The negated test also refuses NaN, which a plain "<= 0" would let through; Awake divides
        // by these sizes.
        if (!(v.designSize.x > 0 && v.designSize.y > 0 && v.designSize.z > 0)) {
            ctx.field = "designSize";
            ctx.Fail("must be above 0 on every axis");
        }
    });
}

namespace {
// One part at the object's origin, unrotated, with no clips: the rest pose is the only pose.
const Skeleton& RigidBody() {
    static const Skeleton body({Bone{ModelView::kPart, -1, {}, {}, {1, 1, 1}}});
    return body;
}
const ClipLibrary& NoClips() {
    static const ClipLibrary none;
    return none;
}

// A design value of 1e-4 or less gives 1, so that axis or channel is left alone instead of being
// divided by almost nothing: 3 over 2 gives 1.5, 0.5 over 0 gives 1.
float Ratio(float have, float design) { return design > 1e-4f ? have / design : 1.0f; }
}  // namespace

void ModelView::Awake() {
    GameObject* host = &gameObject();
    if (MeshRenderer* shape = fitRenderer ? gameObject().GetComponent<MeshRenderer>() : nullptr) {
        // A child carries the stretch, so the object's own scale (and its colliders) stay as they are.
        host = scene().CreateObject("Look", &gameObject());
        host->transform().SetLocalPosition(shape->center);
        host->transform().SetLocalScale({Ratio(shape->size.x, designSize.x), Ratio(shape->size.y, designSize.y),
                                         Ratio(shape->size.z, designSize.z)});
        // Switched off but not removed, because Refresh goes on reading its material's colour
        // through shape_.
        shape->SetEnabled(false);
        shape_ = shape;
    }
    auto* animator = host->AddComponent<Animator>();
    animator->SetBody(RigidBody(), NoClips());
    animator->KeepAtRest();
    auto* look = host->AddComponent<SkinnedParts>();
    look->model = model;
    look->castShadow = castShadow;
    material_ = &look->material();
    const ThemeStage* theme = ThemeStage::Find(scene());
    Repaint(theme ? theme->vehiclePaint : ThemeStage::kVehiclePaint, theme ? theme->propPaint : ThemeStage::kPropPaint);
}

void ModelView::LateUpdate(float dt) {
    // Only a view standing in for a renderer follows it; the others (and one whose renderer is
    // gone) never change again, so the scene need not call them.
    if (!shape_) return Component::LateUpdate(dt);
    Refresh();
}

void ModelView::Repaint(const Color& vehiclePaint, const Color& propPaint) {
    paint_ = paint == Paint::Vehicle ? vehiclePaint : paint == Paint::Prop ? propPaint : Color{};
    Refresh();
}

void ModelView::Refresh() {
    // A Repaint before Awake stores its paint and stops here; Awake repaints once the material
    // exists.
    if (!material_) return;
    Color c = tint;
    if (MeshRenderer* shape = shape_.Get()) {
        const Color& s = shape->material().color;
        // With a design red of 0.5, a renderer red of 0.25 halves the tint's red. Alpha comes from
        // the tint alone.
        c = {c.r * Ratio(s.r, designColor.r), c.g * Ratio(s.g, designColor.g), c.b * Ratio(s.b, designColor.b), c.a};
    }
    material_->color = {c.r * paint_.r, c.g * paint_.g, c.b * paint_.b, c.a};
}

Material* ModelView::material() { return material_; }

Model ModelView::Rigid(MeshData mesh) {
    Model m;
    m.parts.push_back({kPart, std::move(mesh)});
    return m;
}

}  // namespace rl
