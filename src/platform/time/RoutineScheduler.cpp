/*
 * Steps each routine from one suspension to the next: a wait leaves its kind in the coroutine's
 * promise, Step turns that into a due time and an earliest frame, and ResumeDue compares both with
 * the clock. Routine bodies may start or stop routines while they run, so ending one just marks
 * its entry dead. Reap destroys the marked frames once no step is in progress.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"

namespace rl {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, double now) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineId id{nextId_++};
    entries_.push_back(Entry{h, &owner, owner.AliveToken(), id, now, currentFrame_ + 1});
    // The first step runs before Start returns, so a routine without waits has already ended when
    // the caller gets its id.
    Step(entries_.size() - 1, now, currentFrame_);
    return id;
}

void RoutineScheduler::Step(size_t index, double now, long long frame) {
    Entry& e = entries_[index];
    if (e.dead) return;
    if (e.ownerAlive.expired()) {
        e.dead = true;
        return;
    }
    // Copied out because a Start inside the resumed body can reallocate entries_ and leave e
    // dangling.
    Routine::Handle h = e.handle;
    Component* owner = e.owner;
    e.running = true;
    ++depth_;
    h.promise().wait = Routine::promise_type::Wait::None;
    h.resume();
    --depth_;
    // entries_ may have grown during the step: index again.
    Entry& after = entries_[index];
    after.running = false;
    auto& p = h.promise();
    if (p.error) {
        std::exception_ptr err = std::exchange(p.error, nullptr);
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            if (!after.ownerAlive.expired()) owner->scene().ReportFault(owner, "routine", ex.what());
        } catch (...) {
        }
        after.dead = true;
        return;
    }
    if (h.done()) {
        after.dead = true;
        return;
    }
    // Waiting 0.5 s at time 2.0 in frame 120 gives due 2.5 and dueFrame 121; a wait of 0 s is due
    // at 2.0 but still sits out frame 120.
    after.dueFrame = frame + 1;
    after.due = p.wait == Routine::promise_type::Wait::Seconds ? now + p.seconds : now;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.dead = true;
    // A routine that stops itself runs on to its next suspension, and its frame is kept until a
    // later Reap at depth 0.
    if (depth_ == 0) Reap();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.dead = true;
    if (depth_ == 0) Reap();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.dead && !e.ownerAlive.expired();
    return false;
}

void RoutineScheduler::ResumeDue(double now, long long frame) {
    currentFrame_ = frame;
    size_t count = entries_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running) continue;
        if (e.ownerAlive.expired()) {
            e.dead = true;
            continue;
        }
        if (frame < e.dueFrame || !FrameTime::Reached(now, e.due)) continue;
        Step(i, now, frame);
    }
    if (depth_ == 0) Reap();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.dead && !e.ownerAlive.expired(); }));
}

void RoutineScheduler::Reap() {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!(e.dead || e.ownerAlive.expired()) || e.running) return false;
        e.handle.destroy();
        return true;
    });
    entries_.erase(it, entries_.end());
}

void RoutineScheduler::Clear() {
    // Emptied first, so that destructors run by destroy() find no entries if they call back into
    // the scheduler.
    std::vector<Entry> all = std::move(entries_);
    entries_.clear();
    for (auto& e : all) e.handle.destroy();
}

}  // namespace rl
