/*
 * Plays tweens back to back on one running clock, keeping the start time of the current tween so
 * that each gets its own local time.
 */
#include "platform/tween/Sequence.h"

#include "platform/time/FrameTime.h"

namespace rl {

Sequence& Sequence::Append(Tween tween) {
    tweens_.push_back(std::move(tween));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    return *this;
}

double Sequence::duration() const {
    double sum = 0;
    for (const Tween& t : tweens_) sum += t.duration();
    return sum;
}

bool Sequence::TargetsAlive() const {
    // Finished tweens are left out, so losing their targets does not stop the rest.
    for (size_t i = current_; i < tweens_.size(); ++i)
        if (!tweens_[i].TargetAlive()) return false;
    return true;
}

bool Sequence::Advance(double dt) {
    elapsed_ += dt;
    // With tweens of 0.2 s and 0.3 s, a first dt of 0.25 completes one and applies the other at
    // 0.05.
    while (current_ < tweens_.size()) {
        Tween& t = tweens_[current_];
        if (!currentBegun_) {
            t.Begin();
            currentBegun_ = true;
        }
        double local = elapsed_ - currentStart_;
        if (!FrameTime::Reached(local, t.duration())) {
            t.ApplyAt(local);
            return false;
        }
        t.ApplyAt(t.duration());
        currentStart_ += t.duration();
        ++current_;
        currentBegun_ = false;
    }
    return true;
}

}  // namespace rl
