// Sequence: tweens played one after another, with a callback when the last one ends.
#pragma once

#include <functional>
#include <vector>

#include "platform/tween/Tween.h"

namespace rl {

class Sequence {
public:
    // Adds a tween that begins when the ones before it have ended.
    Sequence& Append(Tween tween);
    // Called once, when the sequence reaches its end (not when it is killed).
    Sequence& OnComplete(std::function<void()> onComplete);

    // Sum of the tweens' durations.
    double duration() const;
    // False once an object that a tween still to run animates is destroyed.
    bool TargetsAlive() const;

    // Advances the sequence by `dt` seconds; time left over at the end of one tween goes to
    // the next. Returns true once every tween has ended.
    bool Advance(double dt);
    // Hands the completion callback over (empty when none was given).
    std::function<void()> TakeOnComplete() { return std::move(onComplete_); }

private:
    std::vector<Tween> tweens_;
    std::function<void()> onComplete_;
    double elapsed_ = 0;
    double currentStart_ = 0;  // elapsed time at which tweens_[current_] began
    size_t current_ = 0;
    bool currentBegun_ = false;
};

}  // namespace rl
