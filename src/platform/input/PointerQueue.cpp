/*
 * Queues pointer events as they arrive and plays them into Input once per frame. Press, Release
 * and MoveTo may append an event and then call Place, so last_ follows the pointer and the next
 * MoveTo can turn a position into a delta. Replay empties the queue, so no event is delivered
 * twice.
 */
#include "platform/input/PointerQueue.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace rl {

void PointerQueue::Press(Vec2 p) {
    held_ = true;
    events_.push_back({Event::Kind::Down, p});
    Place(p);
}

void PointerQueue::Release(Vec2 p) {
    held_ = false;
    events_.push_back({Event::Kind::Up, p});
    Place(p);
}

void PointerQueue::MoveTo(Vec2 p) {
    if (known_) {
        Vec2 d = p - last_;
        if (d.x != 0 || d.y != 0) events_.push_back({Event::Kind::Move, d});
    } else {
        events_.push_back({Event::Kind::Move, {0, 0}});
    }
    Place(p);
}

void PointerQueue::Place(Vec2 p) {
    last_ = p;
    known_ = true;
}

void PointerQueue::ReleasePointer() {
    if (!held_) return;
    held_ = false;
    events_.push_back({Event::Kind::Up, last_});
}

void PointerQueue::DiscardMovement() {
    // last_ is kept, so the next MoveTo measures from the newest position, not from where the
    // dropped movement began.
    std::erase_if(events_, [](const Event& e) { return e.kind == Event::Kind::Move; });
}

void PointerQueue::Replay(Input& input) {
    input.BeginFrame();
    // Place queues nothing, so a hovering position reaches Input here, in a frame without events.
    if (known_ && events_.empty() && !held_) input.SetPointerPosition(last_);
    for (const Event& e : events_) {
        switch (e.kind) {
            case Event::Kind::Down: input.PointerDown(e.value); break;
            // Movement moves the pointer and, while it is held, the touch ("Mouse X/Y" either way).
            case Event::Kind::Move: input.PointerMove(e.value); break;
            case Event::Kind::Up: input.PointerUp(); break;
        }
    }
    events_.clear();
}

}  // namespace rl
