/*
 * Remembers where recent hits came from and draws a fading arc of discs for each around the
 * screen's centre. Note hands the position to an active component through Hit, Update runs down
 * the time left, and OnGUI turns each mark into an angle and then into rectangles. Marks hold
 * world positions and the angle is worked out at each draw, so an arc moves round as the camera
 * turns.
 */
#include "ui/DamageDirection.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiLayout.h"

namespace rl {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// The first shown arc in tree order, from the scene's kept list, as for the hit marker.
void DamageDirection::Note(Scene& scene, Vec3 from) {
    const auto shown = [](Component* c) { return c->gameObject().activeInHierarchy(); };
    if (auto* d = static_cast<DamageDirection*>(PickInTreeOrder(scene.ComponentsOfType<DamageDirection>(), shown)))
        d->Hit(from);
}

void DamageDirection::Hit(Vec3 from) {
    // Marks are only ever appended, so the front one is the oldest.
    if (marks_.size() >= kMaxMarks) marks_.erase(marks_.begin());
    marks_.push_back({from, showSeconds});
}

void DamageDirection::Update(float dt) {
    for (Mark& m : marks_) m.left -= dt;
    std::erase_if(marks_, [](const Mark& m) { return m.left <= 0; });
}

float DamageDirection::ScreenAngle(Vec3 eye, Vec3 forward, Vec3 from) {
    // Flattened onto the ground: the camera's pitch does not tilt the answer.
    Vec3 f{forward.x, 0, forward.z};
    // A camera looking straight up or down has no direction on the ground to normalize; world +z
    // stands in.
    if (f.Length() < 1e-5f) f = {0, 0, 1};
    f = f.Normalized();
    const Vec3 right{f.z, 0, -f.x};  // a quarter turn clockwise seen from above (y up)
    const Vec3 d{from.x - eye.x, 0, from.z - eye.z};
    // The sideways part comes first, so zero is straight ahead. Looking along +z at a shot from
    // +x, the parts are positive and 0, which gives +pi/2.
    return std::atan2(Dot(d, right), Dot(d, f));
}

std::vector<Rect> DamageDirection::ArcRects(float angle, int screenWidth, int screenHeight, float scale) const {
    std::vector<Rect> out;
    const int n = std::max(dots, 1);
    const float cx = static_cast<float>(screenWidth) * 0.5f, cy = static_cast<float>(screenHeight) * 0.5f;
    const float r = radius * scale, s = dotSize * scale, span = arcDegrees * kPi / 180;
    for (int i = 0; i < n; ++i) {
        // Discs run from half a span before the angle to half a span after: 11 over 48 degrees sit
        // 4.8 apart, with i = 5 on the angle itself. A single disc is handled apart, as n - 1
        // would be a zero divisor.
        float a = angle + (n == 1 ? 0.0f : span * (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f));
        // Clockwise from the top of the screen, y up.
        float x = cx + r * std::sin(a), y = cy + r * std::cos(a);
        out.push_back({x - s * 0.5f, y - s * 0.5f, s, s});
    }
    return out;
}

void DamageDirection::OnGUI() {
    if (marks_.empty()) return;
    Camera* cam = Camera::Main(scene());
    if (!cam) return;
    const Services& sv = scene().services();
    const float k = UiLayout(sv.screenWidth, sv.screenHeight, sv.safeAreaInset, sv.uiScale).scale();
    const Transform& eye = cam->transform();
    for (const Mark& m : marks_) {
        const float fade = std::clamp(m.left / std::max(showSeconds, 1e-3f), 0.0f, 1.0f);
        const auto rects = ArcRects(ScreenAngle(eye.position(), eye.forward(), m.from), sv.screenWidth, sv.screenHeight, k);
        for (size_t i = 0; i < rects.size(); ++i) {
            // Strongest in the middle, thinning toward the ends.
            float t = rects.size() == 1 ? 0.0f : std::fabs(static_cast<float>(i) / static_cast<float>(rects.size() - 1) * 2 - 1);
            Color c = color;
            // At the ends t is 1 and 30% of the alpha remains; at t = 0.5 it is 82.5%.
            c.a *= fade * (1 - 0.7f * t * t);
            Overlay::DrawSprite(scene(), rects[i], "circle", c);
        }
    }
}

RL_REGISTER_COMPONENT(DamageDirection) {
    t.Field("radius", &DamageDirection::radius)
        .Field("dotSize", &DamageDirection::dotSize)
        .Field("arcDegrees", &DamageDirection::arcDegrees)
        .Field("dots", &DamageDirection::dots)
        .Field("showSeconds", &DamageDirection::showSeconds)
        .Field("color", &DamageDirection::color);
}

}  // namespace rl
