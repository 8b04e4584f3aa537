/*
 * Records where an object has been as timed points and drops them as they age. Each LateUpdate
 * adds the current position while emitting and then expires old points, so points_ stays ordered
 * oldest first, which Expire relies on. Ages come from the scene's clock, and ColorAt works out
 * the fade on demand instead of storing it.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(TrailRenderer) {
    t.Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("color", &TrailRenderer::color)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting);
    t.Rule([](TrailRenderer& r, LoadContext& ctx) {
        // ColorAt divides by time, so zero must not get through.
        if (r.time <= 0) ctx.Fail("time: must be positive");
        if (r.width <= 0) ctx.Fail("width: must be positive");
    });
}

void TrailRenderer::Start() {
    if (emitting) AddPosition(transform().position());
}

void TrailRenderer::AddPosition(const Vec3& p) {
    double now = scene().time();
    // One point per frame and place: a repeat of the newest point only refreshes it.
    if (!points_.empty() && points_.back().time == now) {
        points_.back().position = p;
        return;
    }
    points_.push_back({p, now});
}

void TrailRenderer::Expire() {
    double now = scene().time();
    // Keep the newest expired point while a newer one lives, so the streak reaches back a full `time`.
    size_t firstLive = 0;
    while (firstLive < points_.size() && now - points_[firstLive].time > time) ++firstLive;
    // With time 0.08 and ages 0.20, 0.10 and 0.05, the loop stops at index 2 and this steps back
    // to 1, so only the 0.20 point goes. When all have expired, nothing is held back.
    if (firstLive > 0 && firstLive < points_.size()) --firstLive;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(firstLive));
    if (points_.size() == 1 && now - points_[0].time > time) points_.clear();
}

void TrailRenderer::LateUpdate(float) {
    if (emitting) AddPosition(transform().position());
    Expire();
}

Color TrailRenderer::ColorAt(const Point& p) const {
    // The clamp gives the expired point that Expire holds back exactly endColor.
    float t = std::clamp(static_cast<float>((scene().time() - p.time) / time), 0.0f, 1.0f);
    return {color.r + (endColor.r - color.r) * t, color.g + (endColor.g - color.g) * t,
            color.b + (endColor.b - color.b) * t, color.a + (endColor.a - color.a) * t};
}

}  // namespace rl
