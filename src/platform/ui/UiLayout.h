// UiLayout: how widgets authored for the reference screen (1280x720) are placed on any screen —
// the safe area that keeps controls clear of notches and rounded corners, and one scale that
// keeps the whole layout on screen and readable.
#pragma once

#include "platform/ui/Widget.h"

namespace rl {

class UiLayout {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    // The inset used when none is configured, as a fraction of the long side at each of its ends;
    // only on screens longer than 16:9 (a phone with a notch); 16:9 and squarer screens get none.
    static constexpr float kDefaultWideInset = 0.03f;

    // `configuredInset`: a fraction of the long side (0 to 0.1) put at both of its ends whatever
    // the aspect ratio, or negative for the default above.
    // `fixedScale` above 0 replaces the fitted scale (a tool drawing in screen pixels).
    UiLayout(int screenWidth, int screenHeight, float configuredInset = -1, float fixedScale = 0);

    // The part of the screen widgets are anchored in.
    const Rect& safeArea() const { return safe_; }
    // Pixels per reference pixel: the safe area holds a 1280x720 layout whole, landscape or
    // portrait (the reference layout keeps its width in a portrait screen and gains height).
    float scale() const { return scale_; }

private:
    Rect safe_;
    float scale_ = 1;
};

}  // namespace rl
