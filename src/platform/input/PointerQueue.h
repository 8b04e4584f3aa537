// PointerQueue: what a live input back end (a window's mouse, a page's first finger) gathers
// between frames — presses, releases and movement in order — and replays into Input each frame.
#pragma once

#include <vector>

#include "platform/math/Vec3.h"

namespace rl {

class Input;

class PointerQueue {
public:
    // `positionKnown`: whether the pointer's position counts before the first event (a page's
    // canvas starts at its origin; a window's cursor is unknown until it moves).
    explicit PointerQueue(bool positionKnown = false) : known_(positionKnown) {}

    bool held() const { return held_; }

    // The pointer went down / came up at `p` (pixels, origin bottom-left, y up).
    void Press(Vec2 p);
    void Release(Vec2 p);
    // The pointer is now at `p`: a movement by the difference (a zero one for the first position).
    void MoveTo(Vec2 p);
    // The pointer is now at `p` without a movement the game sees (a hovering mouse).
    void Place(Vec2 p);
    // Lets go of a held pointer (focus lost, page hidden): released in the next replayed frame.
    void ReleasePointer();
    // Forgets movement gathered while the game was held, so resuming does not jump the aim.
    void DiscardMovement();
    // Starts the frame in `input` and replays what was gathered since the last call.
    void Replay(Input& input);

private:
    struct Event {
        enum class Kind { Down, Up, Move } kind;
        Vec2 value;  // Down, Up: position; Move: delta
    };
    std::vector<Event> events_;
    Vec2 last_;
    bool known_;
    bool held_ = false;
};

}  // namespace rl
