/*
 * Stores keyframes per body part and turns a playing time into a pose. Key fills the tracks in
 * time order, ClipTime folds the time into the clip, and Sample blends the two keys around it over
 * the skeleton's rest pose.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>
#include <stdexcept>

namespace rl {

AnimationClip& AnimationClip::Key(int part, float time, Vec3 euler, Vec3 offset) {
    if (part < 0) throw std::invalid_argument("clip \"" + name_ + "\": negative part index");
    if (tracks_.size() <= static_cast<size_t>(part)) tracks_.resize(static_cast<size_t>(part) + 1);
    auto& track = tracks_[static_cast<size_t>(part)];
    // Strictly rising times keep the divisor in Sample above zero.
    if (!track.empty() && time <= track.back().time)
        throw std::invalid_argument("clip \"" + name_ + "\": keys out of time order");
    track.push_back({time, euler, offset});
    return *this;
}

const std::vector<KeyFrame>& AnimationClip::Track(int part) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<KeyFrame> empty;
    if (part < 0 || static_cast<size_t>(part) >= tracks_.size()) return empty;
    return tracks_[static_cast<size_t>(part)];
}

// With a duration of 2, second 5 becomes 1 in a loop and 2 otherwise.
float AnimationClip::ClipTime(float seconds) const {
    if (duration_ <= 0 || seconds <= 0) return 0;
    if (!loop_) return seconds < duration_ ? seconds : duration_;
    float t = std::fmod(seconds, duration_);
    return t < 0 ? t + duration_ : t;
}

void AnimationClip::Sample(const Skeleton& skeleton, float seconds, std::vector<PartPose>& out) const {
    // Parts without keys keep this rest pose.
    skeleton.RestPose(out);
    float t = ClipTime(seconds);
    for (size_t i = 0; i < out.size() && i < tracks_.size(); ++i) {
        const auto& keys = tracks_[i];
        if (keys.empty()) continue;
        // Find the pair of keys around t; past the last key a loop heads back to the first.
        const KeyFrame* a = &keys.front();
        const KeyFrame* b = a;
        float f = 0;
        // Before the first key a loop is still coming from the last: with duration 2 and keys at
        // 0.5 and 1.5 the span is 1, so time 0.25 gives 0.75.
        if (t < keys.front().time && loop_ && keys.size() > 1) {
            a = &keys.back();
            b = &keys.front();
            float span = duration_ - a->time + b->time;
            f = span > 0 ? (t + duration_ - a->time) / span : 0;
        } else if (t <= keys.front().time) {
            a = b = &keys.front();
        } else if (t >= keys.back().time) {
            a = &keys.back();
            b = loop_ && keys.size() > 1 ? &keys.front() : a;
            float span = duration_ - a->time + b->time;
            f = (b != a && span > 0) ? (t - a->time) / span : 0;
        } else {
            // The search ends because t lies before the last key.
            size_t k = 1;
            while (keys[k].time < t) ++k;
            a = &keys[k - 1];
            b = &keys[k];
            f = (t - a->time) / (b->time - a->time);
        }
        Quat qa = Quat::Euler(a->euler);
        Quat r = a == b ? qa : Quat::Slerp(qa, Quat::Euler(b->euler), f);
        // Key offsets are relative to the part's rest offset, while the rotation replaces the rest
        // one.
        out[i] = {skeleton.parts()[i].restOffset + Lerp(a->offset, b->offset, f), r};
    }
}

}  // namespace rl
