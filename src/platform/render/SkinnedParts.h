// SkinnedParts: how a character posed by its Animator is drawn — one box per skeleton part, coloured by part.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/render/Mat4.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rl {

class Animator;
class Transform;

class SkinnedParts : public Component {
public:
    Color bodyColor{0.36f, 0.42f, 0.24f, 1};  // torso and arms
    Color headColor{0.86f, 0.68f, 0.52f, 1};
    Color legColor{0.22f, 0.24f, 0.18f, 1};
    Color gunColor{0.12f, 0.12f, 0.13f, 1};
    bool castShadow = true;
    // A ModelLibrary model drawn on the rig's bones in place of their boxes; empty for boxes.
    std::string model;

    // Tint multiplied into every part's colour, emission added while "_EMISSION" is on.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Colour of part `index` of the animator's skeleton, by the part's name.
    Color ColorOf(const Animator& animator, int index) const;

    struct BoneBox {
        Mat4 model;  // unit box -> world
        Mat4 joint;  // the part's own frame (origin at its joint) -> world
        int index;   // skeleton part
    };
    // World transform of every part's box for the animator's current pose. An object whose
    // Animator has a rig and no SkinnedParts is drawn the same way in the default colours.
    static void PoseBoxes(const Animator& animator, const Transform& at, std::vector<BoneBox>& out);

private:
    Material material_;
};

}  // namespace rl
