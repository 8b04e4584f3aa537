// FrameTime: the one rule by which timed waits, timers and countdowns decide that a duration has passed.
#pragma once

namespace rl {

// Time is counted by adding up frame times, and a frame time is a float: a count of whole frames
// misses the exact duration by a rounding error, now above it, now below. Every duration is
// judged here with the same small allowance, so that one of a whole number of frames ends on its
// last frame rather than one frame later, and any other lasts its length rounded up to whole
// frames. Counts are kept in double, where their error stays far below the allowance.
class FrameTime {
public:
    // Far below any frame time, far above the rounding of a count of frame times.
    static constexpr double kSlack = 1e-6;

    // True once `counted` seconds have reached a duration of `limit` seconds.
    static constexpr bool Reached(double counted, double limit) { return counted + kSlack >= limit; }

    // True once a countdown now at `value`, running down by `rate` per second, is down to `threshold`.
    static constexpr bool CountdownReached(double value, double threshold, double rate) {
        return value <= threshold + kSlack * rate;
    }
};

}  // namespace rl
