// ClipLibrary: animation clips by state name, with the built-in procedural clips of the soldier body.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace rl {

class ClipLibrary {
public:
    ClipLibrary() = default;

    // The built-in clips: soldier states ("stand", "run", "shengjiang", "hiding", "shoot_stand",
    // "shooting", "die01", "die02", "die03") and player states ("idle", "cover", "shoot", "win",
    // "die", "standcar"), all for Skeleton::Soldier().
    static const ClipLibrary& BuiltIn();

    // Adds or replaces the clip of the same name.
    void Add(AnimationClip clip);
    // The clip called `name`, or nullptr.
    const AnimationClip* Find(std::string_view name) const;
    // The clip called `name`; an unknown name gets the "stand" clip (or an empty clip if there is none).
    const AnimationClip& Get(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<AnimationClip> clips_;
};

}  // namespace rl
