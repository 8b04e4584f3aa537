// TweenSystem: the scene's running sequences, advanced by the frame clock in the tween stage.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"

namespace rl {

class Component;

// Identifies a playing sequence, so that it can be killed.
struct TweenId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene) : scene_(scene) {}

    // Starts `sequence`. It first advances in the frame after the current one, so a sequence of
    // d seconds begun at scene time T ends in the first frame whose time is at least T + d.
    // With an owner it stops, without its completion, when the owner is destroyed; it also
    // stops when an object it still has to animate is destroyed.
    TweenId Play(Sequence sequence, const Component* owner = nullptr);
    // Stops a sequence where it is, without its completion.
    void Kill(TweenId id);
    bool IsPlaying(TweenId id) const;
    size_t PlayingCount() const;

    void TweenStage(float dt) override;

private:
    struct Entry {
        TweenId id;
        Sequence sequence;
        const Component* owner = nullptr;
        std::weak_ptr<char> ownerAlive;
        long long startFrame = 0;
        bool dead = false;
    };
    bool Stopped(const Entry& e) const;

    Scene& scene_;
    std::vector<Entry> entries_;
    unsigned long long nextId_ = 1;
};

}  // namespace rl
