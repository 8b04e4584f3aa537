/*
 * Paints sprites, a disc and font glyphs into one single-channel image, then measures and places
 * text from the glyph table. Build must run first: it fills the pixels, the rectangles and the
 * font metrics that the other methods read. Text goes through Decode to codepoints, WrapLines to
 * lines and LayoutText to quads. Glyph metrics stay in baked pixels, and each use scales them by
 * fontSize / kBakedPixels.
 */
#include "platform/render/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "platform/render/SpriteLibrary.h"

namespace rl {

namespace {
constexpr int kFontRows = 768;   // the font's part of the atlas (top)
constexpr int kSpriteCell = 128;
}  // namespace

std::string UiAtlas::DefaultFontPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("RIDGELINE_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

bool UiAtlas::Build(const std::string& fontPath, std::string* error) {
    // Starting from a blank image and empty tables lets Build be called again.
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    sprites_.clear();
    glyphs_.clear();
    auto uvOf = [](int x0, int y0, int x1, int y1) {
        return AtlasRect{static_cast<float>(x0) / kWidth, static_cast<float>(y0) / kHeight, static_cast<float>(x1) / kWidth,
                         static_cast<float>(y1) / kHeight};
    };

    // Sprites: cells along the bottom part; the white one doubles as the plain-colour texel.
    int cellsPerRow = kWidth / kSpriteCell;
    const auto& names = SpriteLibrary::Names();
    std::vector<uint8_t> mask;
    for (size_t i = 0; i < names.size(); ++i) {
        // Eight cells fit a row, so sprite 9 lands in column 1 of the second row, at x 128, y 896.
        int cx = static_cast<int>(i) % cellsPerRow * kSpriteCell, cy = kFontRows + static_cast<int>(i) / cellsPerRow * kSpriteCell;
        // The 512 rows below the font hold 32 cells; sprites beyond that get no rectangle, and
        // Sprite returns nullptr for them.
        if (cy + kSpriteCell > kHeight) break;
        const int inner = kSpriteCell - 4;  // a 2-texel empty border keeps neighbours from bleeding in
        // The result needs no check: the name comes from the library and the size is 124.
        SpriteLibrary::Paint(names[i], inner, mask);
        for (int r = 0; r < inner; ++r)
            std::copy_n(mask.begin() + static_cast<std::ptrdiff_t>(r * inner), inner,
                        pixels_.begin() + static_cast<std::ptrdiff_t>((cy + 2 + r) * kWidth + cx + 2));
        AtlasRect uv = uvOf(cx + 2, cy + 2, cx + 2 + inner, cy + 2 + inner);
        if (names[i] == "white") {
            // Sample the middle of the white cell only, so filtering never reaches its border.
            uv = uvOf(cx + 32, cy + 32, cx + 96, cy + 96);
            white_ = uv;
        }
        sprites_.emplace_back(names[i], uv);
    }
    // The disc for rounded corners sits in the cell after the last sprite; its edge is
    // antialiased over one texel.
    {
        const size_t i = names.size();
        int cx = static_cast<int>(i) % cellsPerRow * kSpriteCell, cy = kFontRows + static_cast<int>(i) / cellsPerRow * kSpriteCell;
        if (cy + kSpriteCell <= kHeight) {
            const int inner = kSpriteCell - 4;
            const float r = 0.5f * static_cast<float>(inner);
            for (int y = 0; y < inner; ++y)
                for (int x = 0; x < inner; ++x) {
                    float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
                    // Cover falls from 1 to 0 between half a texel inside the radius and half a
                    // texel outside it; a texel centre exactly on the edge gets 0.5, stored as
                    // 128.
                    float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                    pixels_[static_cast<size_t>((cy + 2 + y) * kWidth + cx + 2 + x)] = static_cast<uint8_t>(cover * 255.0f + 0.5f);
                }
            disc_ = uvOf(cx + 2, cy + 2, cx + 2 + inner, cy + 2 + inner);
        } else {
            // With no cell left, rounded rectangles take the plain white area and get square
            // corners.
            disc_ = white_;
        }
    }

    // The sprites are finished by now, and the early returns below come before any glyph is
    // stored, so after them hasFont is false and LayoutText stops at once.
    std::ifstream in(fontPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) {
        if (error) *error = "cannot read the font " + fontPath;
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        if (error) *error = "not a usable TrueType font: " + fontPath;
        return false;
    }
    // This scale makes ascent minus descent equal kBakedPixels. The font's descent is normally
    // negative, which is why LineHeight subtracts it.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    // ASCII and Latin-1.
    struct Range {
        int first, count;
    };
    // The ranges end at 126 and 255; codes 127 to 159 are not baked, so Find answers them with
    // '?'.
    const Range ranges[] = {{32, 95}, {160, 96}};
    stbtt_pack_context pack;
    // stb clears the area it is handed, so the height must be kFontRows; kHeight would wipe the
    // sprites painted below.
    if (!stbtt_PackBegin(&pack, pixels_.data(), kWidth, kFontRows, kWidth, 2, nullptr)) {
        if (error) *error = "cannot start packing the font";
        return false;
    }
    bool ok = true;
    for (const Range& r : ranges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
        // A failed range does not end the loop: its glyphs are still listed, so Build can return
        // false while hasFont is true.
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, kBakedPixels, r.first, r.count, chars.data())) ok = false;
        for (int i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
            // The font area starts at the atlas origin, so packed coordinates need no offset.
            Glyph g{uvOf(c.x0, c.y0, c.x1, c.y1), c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
            glyphs_.emplace_back(static_cast<uint32_t>(r.first + i), g);
        }
    }
    stbtt_PackEnd(&pack);
    // Find's binary search needs this order.
    std::sort(glyphs_.begin(), glyphs_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (!ok && error) *error = "some glyphs did not fit the atlas";
    return ok;
}

const AtlasRect* UiAtlas::Sprite(std::string_view name) const {
    for (auto& [n, uv] : sprites_)
        if (n == name) return &uv;
    return nullptr;
}

const UiAtlas::Glyph* UiAtlas::Find(uint32_t cp) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp, [](auto& g, uint32_t c) { return g.first < c; });
    if (it != glyphs_.end() && it->first == cp) return &it->second;
    // An unknown codepoint is drawn as '?'. The test stops the recursion when '?' itself is
    // absent, as it is without a font.
    if (cp != '?') return Find('?');
    return nullptr;
}

std::vector<uint32_t> UiAtlas::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int extra = 0;
        // The lead byte gives the high bits and the number of bytes to follow: for C3 A9, C3
        // leaves 3 with one extra, and 3 << 6 | 0x29 makes 233.
        if (c >= 0xF0) cp = c & 0x07u, extra = 3;
        else if (c >= 0xE0) cp = c & 0x0Fu, extra = 2;
        else if (c >= 0xC0) cp = c & 0x1Fu, extra = 1;
        else if (c >= 0x80) cp = '?';  // a stray continuation byte
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // The byte that breaks a sequence is not consumed, so it is decoded on its own next:
            // C3 41 becomes '?' and then 'A'.
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                cp = '?';
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
        }
        out.push_back(cp);
    }
    return out;
}

// Adds up plain advances without kerning, the same steps LayoutText takes, so aligned lines end
// where they were measured to.
float UiAtlas::Width(const std::vector<uint32_t>& line, float fontSize) const {
    float w = 0;
    for (uint32_t cp : line)
        if (const Glyph* g = Find(cp)) w += g->advance;
    return w * fontSize / kBakedPixels;
}

float UiAtlas::MeasureWidth(std::string_view line, float fontSize) const { return Width(Decode(line), fontSize); }

float UiAtlas::LineHeight(float fontSize) const { return (ascent_ - descent_ + lineGap_) * fontSize / kBakedPixels; }

std::vector<std::vector<uint32_t>> UiAtlas::WrapLines(std::string_view text, float fontSize, float maxWidth) const {
    // Starting with one line means that empty text still counts as a line.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<uint32_t> all = Decode(text);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(all[i]);
        // A space never triggers a wrap, so trailing spaces may stick out. A maxWidth of 0 or less
        // turns wrapping off, and a word with no space before it runs past the width.
        if (maxWidth > 0 && all[i] != ' ' && Width(lines.back(), fontSize) > maxWidth) {
            // Move the word being written to a new line, when the line has an earlier space.
            auto& cur = lines.back();
            auto space = std::find(cur.rbegin(), cur.rend(), static_cast<uint32_t>(' '));
            if (space != cur.rend()) {
                // For "ab cd" the space is at index 2, so cut is 3: "cd" moves down and the resize
                // to 2 drops the space as well.
                size_t cut = static_cast<size_t>(cur.rend() - space);  // index after the space
                std::vector<uint32_t> word(cur.begin() + static_cast<std::ptrdiff_t>(cut), cur.end());
                cur.resize(cut - 1);
                // The push may reallocate lines, so cur must not be used after it.
                lines.push_back(std::move(word));
            }
        }
    }
    return lines;
}

void UiAtlas::LayoutText(std::string_view text, float fontSize, const Rect& box, int alignment, std::vector<GlyphQuad>& out) const {
    if (glyphs_.empty() || fontSize <= 0) return;
    float s = fontSize / kBakedPixels;
    auto lines = WrapLines(text, fontSize, box.width);
    float lineH = LineHeight(fontSize);
    // Gaps lie only between lines, so the one after the last line is taken off before centring.
    float blockH = lineH * static_cast<float>(lines.size()) - lineGap_ * s;
    // The first baseline: the block's top minus the ascent, the block centred in the box.
    float top = box.y + box.height * 0.5f + blockH * 0.5f;
    float baseline = top - ascent_ * s;
    for (auto& line : lines) {
        float w = Width(line, fontSize);
        // Values other than 0 and 2 are centred.
        float x = alignment == 0 ? box.x : alignment == 2 ? box.x + box.width - w : box.x + (box.width - w) * 0.5f;
        for (uint32_t cp : line) {
            const Glyph* g = Find(cp);
            if (!g) continue;
            // Glyphs with an empty box, such as the space, produce no quad but still advance x.
            if (g->xoff2 > g->xoff && g->yoff2 > g->yoff) {
                GlyphQuad q;
                // Glyph offsets run down and the screen runs up, so yoff2, the glyph's lower edge,
                // gives the quad's y.
                q.screen = {x + g->xoff * s, baseline - g->yoff2 * s, (g->xoff2 - g->xoff) * s, (g->yoff2 - g->yoff) * s};
                q.uv = g->uv;
                out.push_back(q);
            }
            x += g->advance * s;
        }
        baseline -= lineH;
    }
}

}  // namespace rl
