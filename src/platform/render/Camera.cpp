#include "platform/render/Camera.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearColor", &Camera::clearColor);
    t.Rule([](Camera& c, LoadContext& ctx) {
        if (c.fieldOfView <= 1 || c.fieldOfView >= 179) ctx.Fail("fieldOfView: must be between 1 and 179 degrees");
        if (c.nearClipPlane <= 0 || c.farClipPlane <= c.nearClipPlane)
            ctx.Fail("nearClipPlane/farClipPlane: need 0 < near < far");
    });
}

Camera* Camera::Main(Scene& scene) {
    // The first active camera in tree order, from the scene's kept list of cameras: this is asked
    // several times a frame, and a walk of the whole scene each time cost more than the overlay.
    return static_cast<Camera*>(PickInTreeOrder(scene.ComponentsOfType<Camera>(), [](Component* c) { return c->isActiveAndEnabled(); }));
}

Mat4 Camera::ViewMatrix() const { return Mat4::View(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float n = nearClipPlane > 0 ? nearClipPlane : 0.1f;
    float f = farClipPlane > n ? farClipPlane : n + 1;
    return Mat4::Perspective(fieldOfView, aspect, n, f);
}

std::optional<Vec2> Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
    Vec3 v = ViewMatrix().TransformPoint(world);
    if (v.z <= 1e-4f) return std::nullopt;
    Vec3 ndc = ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)).TransformPoint(v);
    return Vec2{(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (ndc.y * 0.5f + 0.5f) * static_cast<float>(height)};
}

}  // namespace rl
