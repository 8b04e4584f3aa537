// RoutineScheduler: owns the coroutine frames of a scene's running routines and resumes
// them when their waits are due (frame step 5). Routines end with their last step, when
// stopped, or when the component that started them is destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/time/Routine.h"

namespace rl {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait (or to its end) at scene time `now`.
    RoutineId Start(Component& owner, Routine routine, double now);
    void Stop(RoutineId id);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineId id) const;
    // Resumes every routine whose wait is due at scene time `now` (frame `frame`).
    void ResumeDue(double now, long long frame);
    // Tells the scheduler which frame is running, before any component runs in it.
    void SetFrame(long long frame) { currentFrame_ = frame; }
    size_t RunningCount() const;
    // Ends every routine at once (scene teardown).
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::weak_ptr<char> ownerAlive;
        RoutineId id;
        double due = 0;          // for second waits
        long long dueFrame = 0;  // a routine never resumes before this frame
        bool dead = false;
        bool running = false;
    };
    // Runs one step of entry `index`; returns false when the routine has ended.
    void Step(size_t index, double now, long long frame);
    void Reap();

    std::vector<Entry> entries_;
    unsigned long long nextId_ = 1;
    long long currentFrame_ = 0;
    int depth_ = 0;  // nesting of Step calls; frames are destroyed only at depth 0
};

}  // namespace rl
