/*
 * Turns elapsed time into eased progress and writes it to a transform or an image. Begin must run
 * before the first ApplyAt, since it resets the applied move and captures the starting colour.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace rl {

Tween::Tween(Kind kind, float duration, Ease ease) : kind_(kind), duration_(std::max(0.0f, duration)), ease_(ease) {}

Tween Tween::MoveBy(Transform& target, const Vec3& delta, float duration, Ease ease) {
    Tween t(Kind::Move, duration, ease);
    t.transform_ = &target;
    t.delta_ = delta;
    return t;
}

Tween Tween::FadeColor(Image& target, const Color& to, float duration, Ease ease) {
    Tween t(Kind::Fade, duration, ease);
    t.image_ = &target;
    t.to_ = to;
    return t;
}

bool Tween::TargetAlive() const { return kind_ == Kind::Move ? static_cast<bool>(transform_) : static_cast<bool>(image_); }

void Tween::Begin() {
    applied_ = {};
    if (Image* img = image_.Get()) from_ = img->color;
}

void Tween::ApplyAt(double elapsed) {
    // A zero duration counts as finished, which also avoids dividing by zero.
    float fraction = duration_ > 0 ? static_cast<float>(elapsed / duration_) : 1.0f;
    float p = Evaluate(ease_, fraction);
    if (kind_ == Kind::Move) {
        Transform* t = transform_.Get();
        if (!t) return;
        Vec3 want = p >= 1 ? delta_ : delta_ * p;
        // Adds just the part not yet applied: with a delta of 10, progress 0.3 and then 0.5 moves
        // by 3 and then 2, keeping what other code did to the position.
        t->SetLocalPosition(t->localPosition() + (want - applied_));
        applied_ = want;
        return;
    }
    Image* img = image_.Get();
    if (!img) return;
    if (p >= 1) {
        img->color = to_;
        return;
    }
    auto lerp = [p](float a, float b) { return a + (b - a) * p; };
    img->color = {lerp(from_.r, to_.r), lerp(from_.g, to_.g), lerp(from_.b, to_.b), lerp(from_.a, to_.a)};
}

}  // namespace rl
