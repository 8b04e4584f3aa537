#include "platform/ui/TextFit.h"

#include <algorithm>

namespace rl {

float TextFit::Size(std::string_view text, float fontSize, const Rect& box, const LineWidth& width, float lineHeightPerPixel) {
    if (fontSize <= 0 || text.empty()) return fontSize;
    // A little under the exact fit, so rounding never tips a line over the box's width (where
    // the renderer would wrap it).
    constexpr float kMargin = 0.995f;
    float size = fontSize;
    int lines = 0;
    for (size_t start = 0; start <= text.size(); ++lines) {
        size_t end = std::min(text.find('\n', start), text.size());
        float w = width(text.substr(start, end - start), 1.0f);
        if (w > 0) size = std::min(size, kMargin * box.width / w);
        start = end + 1;
    }
    if (lineHeightPerPixel > 0) size = std::min(size, kMargin * box.height / (lineHeightPerPixel * static_cast<float>(lines)));
    return std::max(size, 0.0f);
}

}  // namespace rl
