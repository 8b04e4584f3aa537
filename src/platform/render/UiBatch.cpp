#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace rl {

uint32_t UiBatch::Push(float x, float y, float u, float v, const Color& c) {
    vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void UiBatch::AddGradient(const Rect& r, const AtlasRect& uv, const Color& bl, const Color& br, const Color& tr, const Color& tl) {
    if (r.width <= 0 || r.height <= 0) return;
    uint32_t a = Push(r.x, r.y, uv.u0, uv.v1, bl);
    uint32_t b = Push(r.x + r.width, r.y, uv.u1, uv.v1, br);
    uint32_t c = Push(r.x + r.width, r.y + r.height, uv.u1, uv.v0, tr);
    uint32_t d = Push(r.x, r.y + r.height, uv.u0, uv.v0, tl);
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void UiBatch::AddQuad(const Rect& r, const AtlasRect& uv, const Color& c) { AddGradient(r, uv, c, c, c, c); }

void UiBatch::AddHorizontalFill(const Rect& r, const AtlasRect& uv, const Color& c, float amount) {
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0) return;
    AtlasRect part = uv;
    part.u1 = uv.u0 + (uv.u1 - uv.u0) * t;
    AddQuad({r.x, r.y, r.width * t, r.height}, part, c);
}

void UiBatch::AddRadialFill(const Rect& r, const AtlasRect& uv, const Color& c, float amount) {
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0 || r.width <= 0 || r.height <= 0) return;
    if (t >= 1) {
        AddQuad(r, uv, c);
        return;
    }
    // Points on the rectangle's border at a clockwise angle from the top, so the pie fills the
    // whole rectangle as the amount reaches 1.
    auto border = [&](float angle, float& x, float& y) {
        float dx = std::sin(angle), dy = std::cos(angle);
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        x = 0.5f + dx * k;
        y = 0.5f + dy * k;
    };
    auto point = [&](float fx, float fy) {
        return Push(r.x + fx * r.width, r.y + fy * r.height, uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy, c);
    };
    uint32_t centre = point(0.5f, 0.5f);
    const float full = 6.2831853f * t;
    // Split at the corners (every eighth of a turn at 45, 135 ... degrees) so edges stay straight.
    std::vector<float> angles{0};
    for (float corner = 0.785398f; corner < full; corner += 1.570796f) angles.push_back(corner);
    angles.push_back(full);
    float px = 0, py = 0;
    border(angles[0], px, py);
    uint32_t prev = point(px, py);
    for (size_t i = 1; i < angles.size(); ++i) {
        border(angles[i], px, py);
        uint32_t next = point(px, py);
        indices.insert(indices.end(), {centre, prev, next});
        prev = next;
    }
}

}  // namespace rl
