#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/scene/Component.h"

namespace rl {

TweenId TweenSystem::Play(Sequence sequence, const Component* owner) {
    Entry e;
    e.id = TweenId{nextId_++};
    e.sequence = std::move(sequence);
    e.owner = owner;
    if (owner) e.ownerAlive = owner->AliveToken();
    e.startFrame = scene_.frameCount();
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

void TweenSystem::Kill(TweenId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.dead = true;
}

bool TweenSystem::Stopped(const Entry& e) const {
    return e.dead || (e.owner && e.ownerAlive.expired()) || !e.sequence.TargetsAlive();
}

bool TweenSystem::IsPlaying(TweenId id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return !Stopped(e);
    return false;
}

size_t TweenSystem::PlayingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [this](const Entry& e) { return !Stopped(e); }));
}

void TweenSystem::TweenStage(float dt) {
    // Sequences begun during this stage (by a completion) are appended and wait for the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Stopped(entries_[i])) {
            entries_[i].dead = true;
            continue;
        }
        if (entries_[i].startFrame >= scene_.frameCount()) continue;
        if (!entries_[i].sequence.Advance(dt)) continue;
        entries_[i].dead = true;
        std::function<void()> done = entries_[i].sequence.TakeOnComplete();
        const Component* owner = entries_[i].ownerAlive.expired() ? nullptr : entries_[i].owner;
        // The callback may start sequences and so move the entries; nothing of entry i is used after it.
        if (done) scene_.Guard(owner, "tween completion", done);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace rl
