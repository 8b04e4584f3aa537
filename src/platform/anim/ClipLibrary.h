// ClipLibrary: animation clips by state name, read from a clip file (clips/x.json) for one skeleton.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace rl {

// A clip file is {"clips": [clip, ...]}, each clip
//   {"name": "run", "note": "what it shows", "duration": 0.6, "loop": true,
//    "tracks": [{"part": "legL", "keys": [{"time": 0, "euler": [-45, 0, 0], "offset": [0, 0, 0]}, ...]}, ...]}
// with Euler angles in degrees, offsets added to the part's rest place, and a track's key times
// rising within the clip. A part without a track stays at rest.
class ClipLibrary {
public:
    ClipLibrary() = default;

    // Parses and validates clip text; part names must be parts of `skeleton` (not checked when
    // null: the file alone). Throws LoadError naming `display` and the field at fault.
    static ClipLibrary Parse(std::string_view text, const std::string& display, const Skeleton* skeleton);

    // Adds or replaces the clip of the same name.
    void Add(AnimationClip clip);
    // The clip called `name`, or nullptr.
    const AnimationClip* Find(std::string_view name) const;
    // The clip called `name`; an unknown name gets the first clip (the rest state), or an empty clip if there is none.
    const AnimationClip& Get(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<AnimationClip> clips_;
};

}  // namespace rl
