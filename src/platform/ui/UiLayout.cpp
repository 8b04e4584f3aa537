/*
 * Derives the safe rectangle and the scale once, in the constructor, from the screen size and two
 * settings.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

namespace rl {

UiLayout::UiLayout(int screenWidth, int screenHeight, float configuredInset, float fixedScale) {
    const float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    const float longSide = std::max(w, h), shortSide = std::min(w, h);
    float inset = configuredInset >= 0 ? std::min(configuredInset, 0.1f)
                  : longSide / shortSide > 16.0f / 9.0f + 0.01f ? kDefaultWideInset
                                                                 : 0.0f;
    const float px = inset * longSide;
    // The inset comes off both ends: 2400x1080 gets 0.03 * 2400 = 72, leaving 2256x1080, and scale
    // min(1.76, 1.5) = 1.5.
    safe_ = w >= h ? Rect{px, 0, w - 2 * px, h} : Rect{0, px, w, h - 2 * px};
    scale_ = fixedScale > 0 ? fixedScale : std::min(safe_.width / kReferenceWidth, safe_.height / kReferenceHeight);
}

}  // namespace rl
