// UiBatch: screen-space triangles (pixels, y up) with texture coordinates and colours, collected for one draw.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/render/UiAtlas.h"

namespace rl {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

class UiBatch {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    void AddQuad(const Rect& r, const AtlasRect& uv, const Color& c);
    // A quad with one colour per corner: bottom-left, bottom-right, top-right, top-left.
    void AddGradient(const Rect& r, const AtlasRect& uv, const Color& bl, const Color& br, const Color& tr, const Color& tl);
    // The part of the quad left of `amount` (0..1) of its width.
    void AddHorizontalFill(const Rect& r, const AtlasRect& uv, const Color& c, float amount);
    // A pie of `amount` (0..1) of the full turn, from the top going clockwise.
    void AddRadialFill(const Rect& r, const AtlasRect& uv, const Color& c, float amount);
    // A rectangle with quarter-circle corners of `radius` pixels (kept to half the short side),
    // cut from `disc` (UiAtlas::disc) so the corners are smooth; nine quads.
    void AddRoundedRect(const Rect& r, float radius, const AtlasRect& disc, const Color& c);
    // A tappable button's body: rounded, lit from above with a darker lip below; pressed, it sits
    // lower and darker with no lip; not interactable, it fades. `k` is the layout's scale.
    void AddButton(const Rect& r, const AtlasRect& disc, const Color& c, bool pressed, bool interactable, float k);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

private:
    uint32_t Push(float x, float y, float u, float v, const Color& c);
};

}  // namespace rl
