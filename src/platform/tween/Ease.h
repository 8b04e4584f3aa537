// Ease: the easing curves of tweens, mapping elapsed fraction to progress fraction.
#pragma once

namespace rl {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// The library's ease when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at fraction `t` of the duration; `t` is clamped to 0..1, and every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace rl
