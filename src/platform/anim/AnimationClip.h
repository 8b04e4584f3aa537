// AnimationClip: key-framed local rotations and offsets of a skeleton's parts over time.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/Skeleton.h"
#include "platform/math/Vec3.h"

namespace rl {

struct KeyFrame {
    float time = 0;  // seconds from the clip's start; a track's keys rise in time
    Vec3 euler;      // local rotation, Euler degrees (pitch, yaw, roll)
    Vec3 offset;     // added to the part's rest offset
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float duration, bool loop) : name_(std::move(name)), duration_(duration), loop_(loop) {}

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    bool loop() const { return loop_; }

    // Adds a key for part `part`; keys of one part must be added in time order.
    AnimationClip& Key(int part, float time, Vec3 euler, Vec3 offset = {});
    // The keys of `part` (empty: the part stays at rest).
    const std::vector<KeyFrame>& Track(int part) const;

    // Time within the clip: wrapped for a loop, held at the end otherwise.
    float ClipTime(float seconds) const;
    // Local pose of every part of `skeleton` at `seconds` into the clip. A looping clip blends
    // its last key back into its first over the rest of its duration.
    void Sample(const Skeleton& skeleton, float seconds, std::vector<PartPose>& out) const;

private:
    std::string name_;
    float duration_ = 1;
    bool loop_ = true;
    std::vector<std::vector<KeyFrame>> tracks_;
};

}  // namespace rl
