// How widgets are drawn, on the triangles of the interface batch: rounded rectangles cut from
// the atlas's disc, and the raised and pressed looks of a button.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatch.h"

using namespace rl;

namespace {

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds Of(const UiBatch& b, size_t firstVertex = 0, size_t end = SIZE_MAX) {
    Bounds r;
    for (size_t i = firstVertex; i < std::min(end, b.vertices.size()); ++i) {
        const UiVertex& v = b.vertices[i];
        r.x0 = std::min(r.x0, v.x), r.y0 = std::min(r.y0, v.y), r.x1 = std::max(r.x1, v.x), r.y1 = std::max(r.y1, v.y);
    }
    return r;
}

// Coverage of the atlas at a texture coordinate.
int Texel(const UiAtlas& a, float u, float v) {
    int x = std::clamp(static_cast<int>(u * UiAtlas::kWidth), 0, UiAtlas::kWidth - 1);
    int y = std::clamp(static_cast<int>(v * UiAtlas::kHeight), 0, UiAtlas::kHeight - 1);
    return a.pixels()[static_cast<size_t>(y) * UiAtlas::kWidth + static_cast<size_t>(x)];
}

}  // namespace

TEST(WidgetLook, TheDiscIsSolidInsideAndEmptyInItsCorners) {
    UiAtlas atlas;
    atlas.Build("/nonexistent-font.ttf");  // the sprites and the disc do not need the font
    const AtlasRect d = atlas.disc();
    ASSERT_GT(d.u1, d.u0);
    const float du = d.u1 - d.u0, dv = d.v1 - d.v0;
    EXPECT_EQ(Texel(atlas, d.u0 + du * 0.5f, d.v0 + dv * 0.5f), 255);
    EXPECT_EQ(Texel(atlas, d.u0 + du * 0.5f, d.v0 + dv * 0.02f), 255) << "the top edge's middle";
    EXPECT_EQ(Texel(atlas, d.u0 + du * 0.02f, d.v0 + dv * 0.02f), 0) << "a corner";
    EXPECT_EQ(Texel(atlas, d.u1 - du * 0.05f, d.v1 - dv * 0.05f), 0) << "the opposite corner";
}

TEST(WidgetLook, ARoundedRectFillsItsRectangleWithCornersFromTheDisc) {
    const AtlasRect disc{0.2f, 0.6f, 0.3f, 0.7f};
    struct Case {
        Rect r;
        float radius;
        size_t quads;
    };
    for (Case c : {Case{{10, 20, 200, 60}, 12, 9}, Case{{0, 0, 40, 40}, 100, 4}, Case{{5, 5, 80, 30}, 0, 1}}) {
        UiBatch b;
        b.AddRoundedRect(c.r, c.radius, disc, {1, 1, 1, 1});
        EXPECT_EQ(b.indices.size(), 6 * c.quads) << c.radius;
        Bounds got = Of(b);
        EXPECT_FLOAT_EQ(got.x0, c.r.x);
        EXPECT_FLOAT_EQ(got.y0, c.r.y);
        EXPECT_FLOAT_EQ(got.x1, c.r.x + c.r.width);
        EXPECT_FLOAT_EQ(got.y1, c.r.y + c.r.height);
        // The rectangle's bottom-left vertex samples the disc's bottom-left corner, its centre
        // region the disc's middle.
        for (const UiVertex& v : b.vertices)
            if (v.x == c.r.x && v.y == c.r.y) {
                if (c.radius > 0) {
                    EXPECT_FLOAT_EQ(v.u, disc.u0);
                    EXPECT_FLOAT_EQ(v.v, disc.v1);
                }
            }
    }
    // A radius larger than half the short side is cut to it: corners meet, no piece inverts.
    UiBatch b;
    b.AddRoundedRect({0, 0, 100, 20}, 50, disc, {1, 1, 1, 1});
    for (const UiVertex& v : b.vertices) EXPECT_TRUE(v.y >= 0 && v.y <= 20 && v.x >= 0 && v.x <= 100);
}

TEST(WidgetLook, APressedButtonSitsLowerAndDarkerAndADisabledOneFades) {
    const AtlasRect disc{0, 0, 0.1f, 0.1f};
    const Rect r{100, 100, 200, 60};
    const Color c{0.4f, 0.6f, 0.8f, 1};
    UiBatch up, down, off;
    up.AddButton(r, disc, c, false, true, 1);
    down.AddButton(r, disc, c, true, true, 1);
    off.AddButton(r, disc, c, false, false, 1);
    EXPECT_FLOAT_EQ(Of(up).y1, r.y + r.height);
    EXPECT_LT(Of(down).y1, r.y + r.height) << "pressed, the top comes down";
    EXPECT_FLOAT_EQ(Of(down).y0, r.y);
    float brightestUp = 0, brightestDown = 0;
    for (auto& v : up.vertices) brightestUp = std::max(brightestUp, v.b * v.a);
    for (auto& v : down.vertices) brightestDown = std::max(brightestDown, v.b * v.a);
    EXPECT_LT(brightestDown, brightestUp);
    // The face carries the button's own colour: opaque when on, faded when off.
    auto face = [&](const UiBatch& b) -> const UiVertex* {
        for (const UiVertex& v : b.vertices)
            if (v.r == c.r && v.g == c.g && v.b == c.b) return &v;
        return nullptr;
    };
    ASSERT_TRUE(face(up) && face(off));
    EXPECT_FLOAT_EQ(face(up)->a, 1);
    EXPECT_LT(face(off)->a, 0.5f);
    EXPECT_GT(face(off)->a, 0);
}
