/*
 * Turns browser touch and mouse events into one pointer for the game. The callbacks registered in
 * the constructor call Down, Move and Up, which filter by id, convert to drawing pixels and fill
 * queue_; Feed later replays the queue into Input. The callbacks hold a raw pointer to this
 * object, so the destructor unregisters them on the same target.
 */
#include "platform/web/TouchInput.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace rl {

namespace {

constexpr long kMouse = -1;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<TouchInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries fingers that this event did not touch. Without the skip, lifting
        // one finger would call Up for the others too.
        if (!t.isChanged) continue;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: self->Down(t.identifier, t.targetX, t.targetY); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: self->Move(t.identifier, t.targetX, t.targetY); break;
            // A cancelled touch (the system took the finger, say for a call) lets go like a lift.
            default: self->Up(t.identifier, t.targetX, t.targetY); break;
        }
    }
    return EM_TRUE;  // consumed: no scrolling, zooming, or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<TouchInput*>(user);
    // Only button 0 presses or releases; moves pass whatever the button field holds.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: self->Down(kMouse, e->targetX, e->targetY); break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: self->Move(kMouse, e->targetX, e->targetY); break;
        default: self->Up(kMouse, e->targetX, e->targetY); break;
    }
    return EM_TRUE;
}

}  // namespace

TouchInput::TouchInput(std::string target) : target_(std::move(target)) {
    const char* t = target_.c_str();
    emscripten_set_touchstart_callback(t, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(t, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(t, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(t, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(t, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(t, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(t, this, EM_TRUE, OnMouse);
}

TouchInput::~TouchInput() {
    const char* t = target_.c_str();
    emscripten_set_touchstart_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(t, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(t, nullptr, EM_TRUE, nullptr);
}

// For a 400x800 CSS canvas drawn at 1200x2400, a touch at (100, 200) gives x = 100 * 3 = 300 and y
// = (800 - 200) * 3 = 1800. Raising the CSS size to at least 1 avoids dividing by zero on a
// collapsed canvas.
Vec2 TouchInput::ToPixels(double x, double y) const {
    double cssW = 1, cssH = 1;
    int w = 1, h = 1;
    emscripten_get_element_css_size(target_.c_str(), &cssW, &cssH);
    emscripten_get_canvas_element_size(target_.c_str(), &w, &h);
    cssW = std::max(cssW, 1.0), cssH = std::max(cssH, 1.0);
    // CSS pixels (origin top-left, y down) to drawing pixels (origin bottom-left, y up).
    return {static_cast<float>(x * w / cssW), static_cast<float>((cssH - y) * h / cssH)};
}

// The first id to press owns the pointer until it is released. If finger 5 holds and finger 7
// lands, 7 is dropped, and it does not take over when 5 lifts: its moves match neither branch of
// Move, so it has to touch down again.
void TouchInput::Down(long id, double x, double y) {
    if (queue_.held()) return;  // a second finger, or the mouse while a finger holds: ignored
    pointer_ = id;
    queue_.Press(ToPixels(x, y));
}

void TouchInput::Move(long id, double x, double y) {
    if (queue_.held() && id == pointer_)
        queue_.MoveTo(ToPixels(x, y));
    else if (!queue_.held() && id == kMouse)
        queue_.Place(ToPixels(x, y));  // a hovering mouse only moves the pointer's position
}

// Without the id test, lifting an ignored second finger would release the pointer that the first
// one still holds.
void TouchInput::Up(long id, double x, double y) {
    if (!queue_.held() || id != pointer_) return;
    queue_.Release(ToPixels(x, y));
}

void TouchInput::Feed(Input& input) { queue_.Replay(input); }

}  // namespace rl
