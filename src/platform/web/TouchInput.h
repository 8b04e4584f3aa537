// TouchInput: feeds the game's Input from the page's canvas — the first finger down is the
// pointer (a mouse stands in for it on a desktop browser); other fingers are ignored.
#pragma once

#include <string>

#include "platform/input/PointerQueue.h"
#include "platform/math/Vec3.h"

namespace rl {

class Input;

class TouchInput {
public:
    // Listens to touches and the mouse on the element `target` (a CSS selector, "#canvas").
    // The page never scrolls, zooms or shows a menu for them: every event is consumed.
    explicit TouchInput(std::string target);
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // Starts the frame in `input` and replays what happened since the last call, in order:
    // presses, releases and movement, in drawing pixels (origin bottom-left, y up).
    void Feed(Input& input);
    // Lets go of a held pointer (the page was hidden): the game sees it released in the next fed frame.
    void ReleasePointer() { queue_.ReleasePointer(); }
    // Forgets movement gathered while the game was held, so resuming does not jump the aim.
    void DiscardMovement() { queue_.DiscardMovement(); }

    // --- the browser's side (called from its event callbacks) ---
    // A finger or the mouse button went down, moved or came up at CSS pixel (x, y) of the target.
    // `id` tells fingers apart (the mouse is -1); events of anything but the pointer are dropped.
    void Down(long id, double x, double y);
    void Move(long id, double x, double y);
    void Up(long id, double x, double y);

private:
    Vec2 ToPixels(double x, double y) const;

    std::string target_;
    PointerQueue queue_{true};  // the canvas's pointer starts at its origin
    long pointer_ = 0;           // the id holding the pointer, while queue_ is held
};

}  // namespace rl
