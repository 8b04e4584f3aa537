// Animator: a character's animation state machine; cross-fades between named states and poses the skeleton.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Rig.h"
#include "platform/anim/Skeleton.h"
#include "platform/scene/Component.h"

namespace rl {

class Animator : public Component {
public:
    // Names this animator accepts; empty accepts any name.
    std::vector<std::string> states;
    // Played when the animator wakes (nothing when empty).
    std::string defaultState;
    // The body it poses and the clips of its states ("rigs/hero"). Without one the states
    // still run, but there is no pose to show and nothing is drawn for it.
    RigRef rig;

    void Awake() override;
    void Update(float dt) override;

    // Moves to `state`, blending from the current pose over `seconds` (0: at once). A cross-fade
    // to the state already current changes nothing, so callers may repeat it every frame. A name
    // outside a non-empty `states` list is reported once and ignored.
    void CrossFade(const std::string& state, float seconds);
    void Play(const std::string& state) { CrossFade(state, 0.0f); }
    bool Accepts(std::string_view state) const;

    const std::string& currentState() const { return current_; }
    const std::string& previousState() const { return previous_; }
    // Progress of the cross-fade into the current state, 0 to 1 (1 when none is running).
    float blend() const { return blend_; }
    // Seconds since the current state was entered.
    float stateTime() const { return stateTime_; }
    // stateTime over the current clip's duration; reaches 1 (and stays) when a one-shot clip is done.
    float normalizedTime() const;

    // Called with the new name whenever the current state changes to a different one.
    void SetStateObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

    // The body and the clips to pose it with, in place of the rig's; both must outlive the animator.
    void SetBody(const Skeleton& skeleton, const ClipLibrary& clips);
    // A body only ever shown at rest (a rigid model): it takes no state, so its clock is left
    // out of the frame. Call before its first frame; a cross-fade afterwards is a programming error.
    void KeepAtRest() { atRest_ = true; }
    // Whether there is a body to pose (a rig or SetBody).
    bool hasBody() const { return skeleton_ || rig; }
    // The body (an empty skeleton without one) and the clips (empty without one).
    const Skeleton& skeleton() const;
    const ClipLibrary& clips() const;

    // Local pose of every part: the previous state's clip blended into the current one by blend().
    void SamplePose(std::vector<PartPose>& out) const;

private:
    const Skeleton* skeleton_ = nullptr;  // set by SetBody, else the rig's
    const ClipLibrary* clips_ = nullptr;
    std::string current_;
    std::string previous_;
    float blend_ = 1.0f;
    bool atRest_ = false;
    float fadeSeconds_ = 0.0f;
    float stateTime_ = 0.0f;
    float previousTime_ = 0.0f;
    // A fade interrupted by another starts from the pose shown at that moment, so nothing jumps.
    bool fromFrozen_ = false;
    std::vector<PartPose> frozenPose_;
    mutable std::vector<PartPose> scratch_;
    std::function<void(const std::string&)> observer_;
};

}  // namespace rl
