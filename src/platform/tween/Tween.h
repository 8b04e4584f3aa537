// Tween: one timed change of an object — a relative move of a transform or a colour fade of an image.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace rl {

class Image;
class Transform;

class Tween {
public:
    // Moves the transform's local position by `delta` over `duration` seconds. The move is
    // applied as increments, so moves of the same object at the same time add up.
    static Tween MoveBy(Transform& target, const Vec3& delta, float duration, Ease ease = kDefaultEase);
    // Fades the image's colour from whatever it is when the tween begins to `to`.
    static Tween FadeColor(Image& target, const Color& to, float duration, Ease ease = kDefaultEase);

    float duration() const { return duration_; }
    Ease ease() const { return ease_; }
    // False once the animated object is destroyed.
    bool TargetAlive() const;

    // Takes the starting values; called when the tween's turn comes.
    void Begin();
    // Applies the state `elapsed` seconds after Begin (clamped to the duration).
    void ApplyAt(double elapsed);

private:
    enum class Kind { Move, Fade };
    Tween(Kind kind, float duration, Ease ease);

    Kind kind_;
    float duration_;
    Ease ease_;
    Ref<Transform> transform_;
    Vec3 delta_;
    Vec3 applied_;
    Ref<Image> image_;
    Color from_;
    Color to_;
};

}  // namespace rl
