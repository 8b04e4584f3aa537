// UiAtlas: one coverage texture holding the interface font (baked with stb_truetype) and every sprite, so widgets draw in one batch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Widget.h"

namespace rl {

struct AtlasRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top edge of the image
};

struct GlyphQuad {
    Rect screen;  // pixels, y up
    AtlasRect uv;
};

class UiAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 1280;
    static constexpr float kBakedPixels = 64;  // glyph height baked into the atlas

    // Where the font is looked for: $RIDGELINE_FONT, else the DejaVu Sans Bold of fonts-dejavu-core
    // (bold reads better over a moving scene on a small screen).
    static std::string DefaultFontPath();

    // Bakes the font and paints the sprites. Without a usable font the sprites still work and
    // text draws nothing; `error` says why.
    bool Build(const std::string& fontPath, std::string* error = nullptr);
    bool hasFont() const { return !glyphs_.empty(); }

    // Coverage, one byte per texel, rows from the top (v = row / height).
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    AtlasRect white() const { return white_; }
    // A smooth-edged disc touching its cell's sides: its quarters are the corners of rounded
    // rectangles (UiBatch::AddRoundedRect).
    AtlasRect disc() const { return disc_; }
    // The sprite's area of the atlas, or nullptr when there is no such sprite.
    const AtlasRect* Sprite(std::string_view name) const;

    // Glyph quads of `text` laid out in `box`: lines broken at '\n' and wrapped at spaces to the
    // box's width, each line aligned (0 left, 1 centre, 2 right), the block centred vertically.
    void LayoutText(std::string_view text, float fontSize, const Rect& box, int alignment, std::vector<GlyphQuad>& out) const;
    // Width in pixels of one line of text.
    float MeasureWidth(std::string_view line, float fontSize) const;
    float LineHeight(float fontSize) const;

private:
    struct Glyph {
        AtlasRect uv;
        float xoff, yoff, xoff2, yoff2, advance;  // baked pixels, y down from the baseline
    };
    const Glyph* Find(uint32_t codepoint) const;
    static std::vector<uint32_t> Decode(std::string_view utf8);
    std::vector<std::vector<uint32_t>> WrapLines(std::string_view text, float fontSize, float maxWidth) const;
    float Width(const std::vector<uint32_t>& line, float fontSize) const;

    std::vector<uint8_t> pixels_;
    AtlasRect white_;
    AtlasRect disc_;
    std::vector<std::pair<std::string, AtlasRect>> sprites_;
    std::vector<std::pair<uint32_t, Glyph>> glyphs_;  // sorted by codepoint
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;    // baked pixels
};

}  // namespace rl
