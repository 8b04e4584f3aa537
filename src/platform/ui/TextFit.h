// TextFit: shrink-to-fit for labels — the size a text is drawn at so that it stays inside its
// rectangle on every screen.
#pragma once

#include <functional>
#include <string_view>

#include "platform/ui/Widget.h"

namespace rl {

class TextFit {
public:
    // Width in pixels of one line of text at a font size (the font's measure).
    using LineWidth = std::function<float(std::string_view line, float fontSize)>;

    // The largest size not above `fontSize` at which every line of `text` (lines break at '\n'
    // only, so a label never wraps into its neighbour) is no wider than `box` and the lines
    // together, `lineHeightPerPixel` times the size each, no taller. Width and line height grow
    // in proportion to the size, which the font's measure does.
    static float Size(std::string_view text, float fontSize, const Rect& box, const LineWidth& width, float lineHeightPerPixel);
};

}  // namespace rl
