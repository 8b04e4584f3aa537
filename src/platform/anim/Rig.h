// Rig: a character's body and the clips it plays, read from a rig file (rigs/x.json) and the clip file it names.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/resources/FieldCodec.h"

namespace rl {

// A rig file is {"clips": "clips/x", "parts": [part, ...]}, each part
//   {"name": "armL", "parent": "torso", "joint": [x, y, z], "boxCenter": [x, y, z], "boxSize": [x, y, z]}
// in metres, in the character's own space (feet at y = 0, facing +z): `joint` is where the part
// hangs in its parent's frame (the root's: above the feet), the box is placed relative to the
// joint. Parents come before their children; the first part is the root and has no parent.
struct Rig {
    Skeleton skeleton;
    ClipLibrary clips;

    // Parses and validates rig text; its clip file is found through `resources`. Throws
    // LoadError naming the file at fault (the rig's or the clips') and the field.
    static Rig Parse(std::string_view text, const std::string& display, const Resources& resources);
    // The rig at `resourcePath` ("rigs/hero"), loaded once per resources folder and shared
    // afterwards. Throws LoadError.
    static std::shared_ptr<const Rig> Load(const Resources& resources, std::string_view resourcePath);
};

// A rig named in data by its resource path: "rig": "rigs/hero".
struct RigRef {
    std::string path;
    std::shared_ptr<const Rig> rig;
    explicit operator bool() const { return rig != nullptr; }
};

template <>
struct Codec<RigRef> {
    static void Decode(const Json& j, RigRef& out, LoadContext& ctx);
};

}  // namespace rl
