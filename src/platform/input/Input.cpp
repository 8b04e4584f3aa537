/*
 * Gathers pointer and axis changes into per-frame state that the game queries. BeginFrame must run
 * before a frame's changes are fed in, since it clears them; held_ and position_ carry over.
 */
#include "platform/input/Input.h"

namespace rl {

void Input::BeginFrame() {
    pressed_ = released_ = false;
    delta_ = {};
    for (auto& a : axes_) a.second = 0.0f;
}

void Input::PointerDown(Vec2 position) {
    // A repeated press while held is ignored, so pressed_ is set once per hold.
    if (held_) return;
    held_ = true;
    pressed_ = true;
    position_ = position;
}

void Input::PointerMove(Vec2 delta) {
    position_ = position_ + delta;
    delta_ = delta_ + delta;
}

void Input::PointerUp() {
    if (!held_) return;
    held_ = false;
    released_ = true;
}

void Input::SetAxis(std::string_view name, float value) {
    for (auto& a : axes_)
        if (a.first == name) {
            a.second = value;
            return;
        }
    axes_.emplace_back(std::string(name), value);
}

Touch Input::GetTouch(int /*index*/) const {
    Touch t;
    t.position = position_;
    t.deltaPosition = delta_;
    // The order decides: a press outranks a release or movement in the same frame, and a release
    // outranks movement.
    if (pressed_)
        t.phase = TouchPhase::Began;
    else if (released_)
        t.phase = TouchPhase::Ended;
    else if (delta_.x != 0.0f || delta_.y != 0.0f)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return delta_.x;
    if (name == "Mouse Y") return delta_.y;
    for (auto& a : axes_)
        if (a.first == name) return a.second;
    return 0.0f;
}

}  // namespace rl
