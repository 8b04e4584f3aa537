// SkinnedParts: how a character posed by its Animator is drawn — one box per skeleton part, coloured by part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Skeleton.h"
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
    // A second model whose parts take the place of the same parts of `model`: what the character
    // holds, swapped while he plays without a model for every combination.
    std::string heldModel;
    // Keeps the screen round its centre (where the aim is) clear of this character: a part whose
    // outline comes within this radius, as a fraction of the screen's height, is drawn at 15% of
    // its opacity, and turns whole again over half as much beyond it. 0: always drawn whole.
    float crosshairClearance = 0;
    // Animator states (deaths) in which the parts heldModel dresses fall from the hand: over the
    // clip they move from the bone to a rest on the ground below it.
    std::vector<std::string> dropStates;

    // Tint multiplied into every part's colour, emission added while "_EMISSION" is on.
    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // Colour of part `index` of the animator's skeleton, by the part's name.
    Color ColorOf(const Animator& animator, int index) const;

    // The name of the model that dresses `bone`: heldModel's part where it has one, else model.
    std::string_view ModelFor(std::string_view bone) const;

    struct BoneBox {
        Mat4 model;  // unit box -> world
        Mat4 joint;  // the part's own frame (origin at its joint) -> world
        int index;   // skeleton part
    };
    // World transform of every part's box for the animator's current pose, held parts dropped
    // in a drop state of the object's SkinnedParts. An object whose Animator has a rig and no
    // SkinnedParts is drawn the same way in the default colours.
    static void PoseBoxes(const Animator& animator, const Transform& at, std::vector<BoneBox>& out);

    // Opacity (0.15 thinnest .. 1 whole) of `part`, dressed in ModelFor(bone)'s mesh or drawn as its
    // box, seen through `viewProj` on a screen `aspect` wide per unit of height.
    float CrosshairFade(const BoneBox& part, std::string_view bone, const Mat4& viewProj, float aspect) const;

private:
    // Moves `pose` (a part's pose in the object's space) `progress` (0..1) of the way from the hand
    // to its rest on the ground, when heldModel dresses `bone`.
    void Dropped(std::string_view bone, float progress, PartPose& pose) const;
    Material material_;
};

}  // namespace rl
