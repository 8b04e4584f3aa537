/*
 * Keeps a current and a previous state by name, each with its own clock, and blends their clips
 * into one local pose on request. CrossFade swaps the pair and restarts the blend, Update moves
 * the clocks and the blend, and SamplePose only reads them, so a pose can be taken without moving
 * time. The body and the clips are looked up at each use: SetBody's first, then the rig's, then an
 * empty one.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cassert>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(Animator) {
    t.Field("states", &Animator::states).Field("defaultState", &Animator::defaultState).Field("rig", &Animator::rig);
    t.Rule([](Animator& a, LoadContext& ctx) {
        for (auto& s : a.states)
            if (s.empty()) ctx.Fail("states: a state name is empty");
        // Checked at load because ClipLibrary::Get covers up a missing clip by returning the first
        // one.
        if (a.rig)
            for (auto& s : a.states)
                if (!a.rig.rig->clips.Find(s))
                    ctx.Fail("states: \"" + s.substr(0, 60) + "\" has no clip in the rig \"" + a.rig.path.substr(0, 60) + "\"");
        if (!a.defaultState.empty() && !a.Accepts(a.defaultState))
            ctx.Fail("defaultState \"" + a.defaultState.substr(0, 60) + "\" is not one of the states");
    });
}

void Animator::Awake() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update(float dt) {
    // Nothing at rest ever moves: the scene need not call again.
    if (atRest_) return Component::Update(dt);
    if (dt <= 0) return;
    stateTime_ += dt;
    // The outgoing clip keeps running during the fade, so it does not freeze while it is blended
    // away.
    previousTime_ += dt;
    // With a fade of 0.2 s and dt 0.05 each call adds 0.25, so the fade is over after four calls.
    if (blend_ < 1.0f) blend_ = fadeSeconds_ > 0 ? std::min(1.0f, blend_ + dt / fadeSeconds_) : 1.0f;
}

bool Animator::Accepts(std::string_view state) const {
    return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::CrossFade(const std::string& state, float seconds) {
    // Comes before every other check, so Play on the current state does not restart its clip.
    if (state == current_) return;
    assert(!atRest_ && "a body kept at rest takes no state");
    if (atRest_) return;
    if (state.empty() || !Accepts(state)) {
        scene().ReportFault(this, "CrossFade", "unknown state \"" + state.substr(0, 60) + "\"");
        return;
    }
    // Must run before the names and clocks change below, since SamplePose reads them. It samples
    // into a local vector because a fade that already starts from a frozen pose reads frozenPose_
    // while it writes the result.
    if (blend_ < 1.0f) {
        std::vector<PartPose> shown;
        SamplePose(shown);
        frozenPose_ = std::move(shown);
        fromFrozen_ = true;
    } else {
        fromFrozen_ = false;
    }
    previous_ = current_;
    // The outgoing clip goes on from where its clock stood.
    previousTime_ = stateTime_;
    current_ = state;
    stateTime_ = 0.0f;
    fadeSeconds_ = seconds > 0 ? seconds : 0.0f;
    blend_ = fadeSeconds_ > 0 ? 0.0f : 1.0f;
    // Called last, so the observer sees the new state fully set up.
    if (observer_) observer_(current_);
}

float Animator::normalizedTime() const {
    if (current_.empty()) return 0.0f;
    const AnimationClip& clip = clips().Get(current_);
    if (clip.duration() <= 0) return 1.0f;
    float t = stateTime_ / clip.duration();
    // A loop counts its rounds: 1.5 s into a 0.6 s clip gives 2.5, not 0.5.
    return clip.loop() ? t : std::min(t, 1.0f);
}

void Animator::SetBody(const Skeleton& skeleton, const ClipLibrary& clips) {
    skeleton_ = &skeleton;
    clips_ = &clips;
    // A frozen pose belongs to the old body's parts, so a fade still running blends from the
    // previous state's clip instead.
    fromFrozen_ = false;
}

const Skeleton& Animator::skeleton() const {
    static const Skeleton none;
    return skeleton_ ? *skeleton_ : rig ? rig.rig->skeleton : none;
}

const ClipLibrary& Animator::clips() const {
    static const ClipLibrary none;
    return clips_ ? *clips_ : rig ? rig.rig->clips : none;
}

void Animator::SamplePose(std::vector<PartPose>& out) const {
    const Skeleton& body = skeleton();
    if (current_.empty()) {
        body.RestPose(out);
        return;
    }
    clips().Get(current_).Sample(body, stateTime_, out);
    if (blend_ >= 1.0f) return;
    if (fromFrozen_)
        scratch_ = frozenPose_;
    else if (previous_.empty())
        body.RestPose(scratch_);
    else
        clips().Get(previous_).Sample(body, previousTime_, scratch_);
    // Parts beyond the shorter pose keep the current clip's values.
    for (size_t i = 0; i < out.size() && i < scratch_.size(); ++i) {
        out[i].offset = Lerp(scratch_[i].offset, out[i].offset, blend_);
        out[i].rotation = Quat::Slerp(scratch_[i].rotation, out[i].rotation, blend_);
    }
}

}  // namespace rl
