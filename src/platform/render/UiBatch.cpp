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

void UiBatch::AddRoundedRect(const Rect& r, float radius, const AtlasRect& disc, const Color& c) {
    if (r.width <= 0 || r.height <= 0) return;
    const float rad = std::clamp(radius, 0.0f, 0.5f * std::min(r.width, r.height));
    const float um = 0.5f * (disc.u0 + disc.u1), vm = 0.5f * (disc.v0 + disc.v1);
    // Columns and rows of the nine pieces, left to right and bottom to top, and the atlas
    // coordinates each edge takes: the disc's outer edge at the rectangle's border, its middle
    // inside, so the straight parts repeat the middle texels.
    const float xs[4] = {r.x, r.x + rad, r.x + r.width - rad, r.x + r.width};
    const float ys[4] = {r.y, r.y + rad, r.y + r.height - rad, r.y + r.height};
    const float us[4] = {disc.u0, um, um, disc.u1};
    const float vs[4] = {disc.v1, vm, vm, disc.v0};  // v0 is the top of the image
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (piece.width <= 0 || piece.height <= 0) continue;
            AddQuad(piece, {us[col], vs[row + 1], us[col + 1], vs[row]}, c);
        }
}

void UiBatch::AddButton(const Rect& r, const AtlasRect& disc, const Color& c, bool pressed, bool interactable, float k) {
    Color body = c;
    if (!interactable) body.a *= 0.45f;
    const float radius = 12 * k, lip = std::max(1.0f, 4 * k);
    auto shade = [](Color x, float f) { return Color{x.r * f, x.g * f, x.b * f, x.a}; };
    if (pressed) {
        // Sunk: the lip's height lower, darker all over.
        AddRoundedRect({r.x, r.y, r.width, r.height - lip}, radius, disc, shade(body, 0.6f));
        return;
    }
    AddRoundedRect(r, radius, disc, shade(body, 0.55f));                              // the lip
    AddRoundedRect({r.x, r.y + lip, r.width, r.height - lip}, radius, disc, body);   // the face
    // Light from above on the face's upper half.
    const float top = r.height - lip;
    AddRoundedRect({r.x + lip, r.y + lip + top * 0.5f, r.width - 2 * lip, top * 0.5f - lip}, radius - lip, disc,
                   {1, 1, 1, 0.07f * body.a});
}

}  // namespace rl
