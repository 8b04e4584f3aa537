// TouchInput: feeds the game's Input from the page's canvas — the first finger down is the
// pointer (a mouse stands in for it on a desktop browser); other fingers are ignored.
#pragma once

#include <string>
#include <vector>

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
    void ReleasePointer();
    // Forgets movement gathered while the game was held, so resuming does not jump the aim.
    void DiscardMovement();

    // --- the browser's side (called from its event callbacks) ---
    // A finger or the mouse button went down, moved or came up at CSS pixel (x, y) of the target.
    // `id` tells fingers apart (the mouse is -1); events of anything but the pointer are dropped.
    void Down(long id, double x, double y);
    void Move(long id, double x, double y);
    void Up(long id, double x, double y);

private:
    struct Event {
        enum class Kind { Down, Up, Move } kind;
        Vec2 value;  // Down: position; Move: delta
    };
    Vec2 ToPixels(double x, double y) const;

    std::string target_;
    std::vector<Event> events_;
    Vec2 last_;
    bool held_ = false;
    long pointer_ = 0;  // the id holding the pointer, while held_
};

}  // namespace rl
